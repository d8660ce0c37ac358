#include "game/GameBoot.h"

#include "game/GameAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/DevelopmentBuild.h"
#include "game/content/AudioTemplates.h"
#include "game/content/GameContent.h"
#include "game/core/GameConstants.h"
#include "game/progression/PersistentStore.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/MainController.h"
#include "game/scenes/MainScene.h"
#include "game/services/GameServices.h"
#include "game/services/RemoteConfigController.h"

namespace game {

namespace {
// The user data folder is <user data>/Tarvik/CrowdRun: renaming either loses every save.
constexpr const char* ORGANISATION_NAME = "Tarvik";
constexpr const char* APPLICATION_NAME = "CrowdRun";
constexpr const char* WINDOW_TITLE = "Crowd Run";
// Testers turn a release build into a development build (and back) with this variable.
constexpr const char* DEVELOPMENT_BUILD_VARIABLE = "CROWDRUN_DEVELOPMENT_BUILD";

void StartServices(engine::Runtime& runtime, const GameBootOptions& options, PersistentStore& store) {
    GameServicesOptions services;
    services.dataFolder = store.FolderPath();
    services.profileName = options.servicesProfile;
    services.remoteConfigSource = options.remoteConfigSource;
    services.settings = &store.Store();
    services.developmentBuild = engine::DetectDevelopmentBuild(false, DEVELOPMENT_BUILD_VARIABLE);
    InstallGameServices(runtime, services);
    InstallGameAds(runtime, GameAdsOptions{store.FolderPath(), options.adsProfile});
    // No policy opener yet: the "Policy" popup arrives with the side screens, and the game
    // must not open a screen it does not register.
    RemoteConfigController::SetHooks([] { return SaveManager::PlayerProgressData().UnlockedLevel; }, {});
}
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
    auto* store = services->AddComponent<PersistentStore>();
    store->dataDirOverride = options.dataDir;
    world.ResumeAwake();

    RegisterGameContent(runtime);
    // The splash loads the saved progress, inventory and upgrades, then hands over here: the
    // sound and vibration manager copies the player's switches when it is made, and the
    // services join after the records, so "first_open" goes nowhere (the analytics service
    // counts a first launch by itself). The splash then waits for their readiness and opens
    // the first level.
    PersistentStore* persistent = store;
    RegisterMainScene(runtime, [&runtime, options, persistent] {
        SaveManager::LoadPlayerSetting();
        runtime.GetResources().Instantiate(SOUND_VIBRATION_MANAGER_TEMPLATE);
        StartServices(runtime, options, *persistent);
    });
    auto& scenes = runtime.Scenes();
    if (!options.startScene.empty())
        return scenes.LoadScene(options.startScene);
    // The first screen shows at once: there is nothing to fade from.
    return scenes.LoadScene(MainController::MAIN_SCENE_NAME);
    return true;
}

} // namespace game
