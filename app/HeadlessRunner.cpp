#include "app/HeadlessRunner.h"

#include "app/InputScriptFile.h"
#include "app/StartupClock.h"

#include <chrono>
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

// A heard run: the sound device plays on the wall clock, so frame n starts n/60 s after the
// first (a late frame is caught up by the next ones, as a player's game would). The sound
// output's clock is printed at the first and the last frame, so that a recording (OpenAL's wave
// driver writes exactly the clock's samples) can be lined up with the frames that made it.
void RunHeard(engine::Runtime& runtime, int frames, float dt) {
    engine::AudioSystem* audio = runtime.GetSystem<engine::AudioSystem>();
    engine::AudioDevice* device = audio != nullptr ? &audio->Device() : nullptr;
    std::printf("crowdrun: sound through '%s'%s\n", device != nullptr ? device->Name().c_str() : "",
                device == nullptr || device->IsVirtual() ? ", which is silent" : "");
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double> frame(dt);
    for (int n = 0; n < frames; ++n) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(n * frame));
        if (device != nullptr && (n == 0 || n == frames - 1))
            std::printf("crowdrun: frame %d starts at %.4f s of the sound output's clock\n", n + 1,
                        device->ClockSeconds());
        runtime.Frame(dt);
    }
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
