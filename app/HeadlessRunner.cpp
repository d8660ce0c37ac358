#include "app/HeadlessRunner.h"

#include "app/InputScriptFile.h"
#include "app/StartupClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderBackend.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/screens/HomeScreenProbe.h"

namespace app {

namespace {

// A stretch of frames that lost the pace, printed once when it ends: its first and last frame
// and the worst it got.
class OffPace {
public:
    explicit OffPace(const char* what) : _what(what) {}
    void Note(int frame, double seconds, bool off) {
        if (off) {
            if (_from < 0)
                _from = frame;
            _to = frame;
            if (std::fabs(seconds) > std::fabs(_worst))
                _worst = seconds;
        } else {
            Flush();
        }
    }
    void Flush() {
        if (_from >= 0)
            std::printf("crowdrun: frames %d to %d %s by up to %.1f ms\n", _from, _to, _what, _worst * 1000.0);
        _from = -1;
        _worst = 0.0;
    }

private:
    const char* _what;
    int _from = -1;
    int _to = -1;
    double _worst = 0.0;
};

// A heard run: the sound device plays on the wall clock, so frame n starts n/60 s after the
// first (a late frame is caught up by the next ones, as a player's game would). The sound
// output's clock is printed at the first and the last frame, so that a recording (OpenAL's wave
// driver writes exactly the clock's samples) can be lined up with the frames that made it.
// Where the run lost the pace is printed too, so a recording can tell a busy machine from a
// fault: frames that began more than a frame after their time, and frames at which the sound
// clock had wandered more than two mixing periods from the wall clock (a mixer held up by the
// machine falls behind, then catches up).
void RunHeard(engine::Runtime& runtime, int frames, float dt) {
    engine::AudioSystem* audio = runtime.GetSystem<engine::AudioSystem>();
    engine::AudioDevice* device = audio != nullptr ? &audio->Device() : nullptr;
    std::printf("crowdrun: sound through '%s'%s\n", device != nullptr ? device->Name().c_str() : "",
                device == nullptr || device->IsVirtual() ? ", which is silent" : "");
    using Seconds = std::chrono::duration<double>;
    constexpr double CLOCK_SLACK = 0.05;
    const auto start = std::chrono::steady_clock::now();
    const Seconds frame(dt);
    OffPace late("began late");
    OffPace clockOff("found the sound clock off the wall clock");
    double firstClock = -1.0;
    for (int n = 0; n < frames; ++n) {
        const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(n * frame);
        std::this_thread::sleep_until(due);
        const auto began = std::chrono::steady_clock::now();
        const double behind = Seconds(began - due).count();
        late.Note(n + 1, behind, behind > dt);
        if (device != nullptr) {
            const double clock = device->ClockSeconds();
            if (n == 0 || n == frames - 1)
                std::printf("crowdrun: frame %d starts at %.4f s of the sound output's clock\n", n + 1, clock);
            if (n == 0)
                firstClock = clock;
            const double ahead = (clock - firstClock) - Seconds(began - start).count();
            clockOff.Note(n + 1, ahead, std::fabs(ahead) > CLOCK_SLACK);
        }
        runtime.Frame(dt);
    }
    late.Flush();
    clockOff.Flush();
    std::fflush(stdout);
}

} // namespace

int RunHeadless(const CommandLine& cmd) {
    engine::RuntimeOptions options = game::GameRuntimeOptions();
    options.headless = true;
    options.seed = cmd.seed;
    engine::Runtime runtime(options);
    // Nothing looks at a headless run's frames: the renderer describes none.
    game::InstallGameSystems(runtime,
                             std::make_unique<engine::NullRenderBackend>(engine::NullRenderBackend::Frames::Skipped),
                             cmd.sound ? engine::AudioOutput::Device : engine::AudioOutput::Virtual);
    if (!LoadInputScriptFile(cmd.inputScript, runtime))
        return 64;
    game::GameBootOptions boot;
    boot.dataDir = cmd.dataDir;
    boot.startScene = cmd.scene;
    boot.startLevel = cmd.level;
    boot.servicesProfile = cmd.servicesProfile;
    boot.adsProfile = cmd.adsProfile;
    boot.remoteConfigSource = cmd.remoteConfig;
    if (!game::RegisterGame(runtime, boot))
        return 1;

    const float dt = 1.0f / 60.0f;
    int frames = cmd.frames;
    if (frames < 0)
        frames = cmd.seconds >= 0 ? static_cast<int>(cmd.seconds * 60.0 + 0.5) : 600;
    std::printf("crowdrun: headless, %d frames of 1/60 s, seed %llu\n", frames, cmd.seed);
    if (cmd.untilHome) {
        // Frame by frame, so the run ends on the first frame the home screen takes touches.
        bool home = false;
        for (int i = 0; i < frames && !home; ++i) {
            runtime.Frame(dt);
            home = game::HomeScreenProbe::IsInteractive();
        }
        if (!home) {
            std::fprintf(stderr, "crowdrun: the home screen did not come up in %d frames\n", frames);
            return 3;
        }
        StartupClock::ReportHomeScreen(runtime.GetTime().FrameCount(), cmd.started);
        return 0;
    }
    if (cmd.sound)
        RunHeard(runtime, frames, dt);
    else
        runtime.RunFrames(frames, dt);
    engine::Scene* active = runtime.Scenes().GetActiveScene();
    std::printf("crowdrun: ran %lld frames (%.2f s of game time), active scene '%s', %zu objects\n",
                static_cast<long long>(runtime.GetTime().FrameCount()), runtime.GetTime().GameTime(),
                active ? active->Name().c_str() : "", runtime.GetWorld().ObjectCount());
    if (game::PlaySceneController* session = game::PlaySceneController::Instance()) {
        game::LevelMaker* maker = session->GetLevelMakerController();
        // The stage data actually built: a level without its own data falls back to another.
        std::printf("crowdrun: level %d (stage data %d): length %.1f, %zu road segments, %zu track objects\n",
                    session->GetSessionData().StageID, maker ? maker->GetBuiltStageID() : -1,
                    maker ? maker->GetLevelLength() : 0.0f, maker ? maker->GetSegmentControllers().size() : 0,
                    maker ? maker->GetStageObjects().size() : 0);
    }
    return 0;
}

} // namespace app
