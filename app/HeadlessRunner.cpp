#include "app/HeadlessRunner.h"

#include "app/InputScriptFile.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"

namespace app {

int RunHeadless(const CommandLine& cmd) {
    engine::RuntimeOptions options = game::GameRuntimeOptions();
    options.headless = true;
    options.seed = cmd.seed;
    engine::Runtime runtime(options);
    game::InstallGameSystems(runtime);
    if (!LoadInputScriptFile(cmd.inputScript, runtime))
        return 64;
    game::GameBootOptions boot;
    boot.dataDir = cmd.dataDir;
    boot.startScene = cmd.scene;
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
