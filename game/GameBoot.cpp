#include "game/GameBoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/content/GameContent.h"
#include "game/progression/PersistentStore.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"

namespace game {

namespace {
// Until the splash scene exists the game boots into an empty scene of its own and goes
// straight to the saved level.
constexpr const char* BOOT_SCENE = "Boot";
// The user data folder is <user data>/Tarvik/CrowdRun: renaming either loses every save.
constexpr const char* ORGANISATION_NAME = "Tarvik";
constexpr const char* APPLICATION_NAME = "CrowdRun";
constexpr const char* WINDOW_TITLE = "Crowd Run";
} // namespace

engine::RuntimeOptions GameRuntimeOptions() {
    engine::RuntimeOptions options;
    options.organisationName = ORGANISATION_NAME;
    options.applicationName = APPLICATION_NAME;
    options.windowTitle = WINDOW_TITLE;
    options.assetsFolder = CROWDRUN_ASSETS_DIR;
    return options;
}

bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options) {
    auto& world = runtime.GetWorld();
    world.SuspendAwake();
    auto* services = world.CreateGameObject("GameServices");
    runtime.Scenes().DontDestroyOnLoad(services);
    services->AddComponent<PersistentStore>()->dataDirOverride = options.dataDir;
    world.ResumeAwake();

    RegisterGameContent(runtime);
    auto& scenes = runtime.Scenes();
    scenes.RegisterScene(BOOT_SCENE, [](engine::Runtime&, engine::Scene&) {});
    if (!options.startScene.empty())
        return scenes.LoadScene(options.startScene);
    if (!scenes.LoadScene(BOOT_SCENE))
        return false;
    // The boot's first step: the saved progress, then the inventory, then the upgrades.
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerInventory();
    SaveManager::LoadPlayerUpgrades();
    GameSceneManager::LoadGamePlayScene();
    return true;
}

} // namespace game
