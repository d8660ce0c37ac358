#include "game/GameBoot.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "game/progression/PersistentStore.h"

namespace game {

namespace {
// Until the splash scene exists the game boots into an empty scene of its own.
constexpr const char* BOOT_SCENE = "Boot";
} // namespace

bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options) {
    auto& world = runtime.GetWorld();
    world.SuspendAwake();
    auto* services = world.CreateGameObject("GameServices");
    runtime.Scenes().DontDestroyOnLoad(services);
    services->AddComponent<PersistentStore>()->dataDirOverride = options.dataDir;
    world.ResumeAwake();

    auto& scenes = runtime.Scenes();
    scenes.RegisterScene(BOOT_SCENE, [](engine::Runtime&, engine::Scene&) {});
    const std::string& first = options.startScene.empty() ? std::string(BOOT_SCENE) : options.startScene;
    return scenes.LoadScene(first);
}

} // namespace game
