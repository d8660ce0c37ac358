#include "game/GameBoot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/DevelopmentBuild.h"
#include "game/content/AudioTemplates.h"
#include "game/content/GameContent.h"
#include "game/core/GameConstants.h"
#include "game/progression/PersistentStore.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"
#include "game/services/FirebaseEventNames.h"
#include "game/services/FirebaseManager.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/GameServices.h"
#include "game/services/RemoteConfigController.h"

namespace game {

namespace {
// Until the splash scene exists the game boots into an empty scene of its own and goes
// straight to the saved level.
constexpr const char* BOOT_SCENE = "Boot";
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
    auto& scenes = runtime.Scenes();
    scenes.RegisterScene(BOOT_SCENE, [](engine::Runtime&, engine::Scene&) {});
    if (!options.startScene.empty())
        return scenes.LoadScene(options.startScene);
    if (!scenes.LoadScene(BOOT_SCENE))
        return false;
    // The boot's first step: the saved progress, then the inventory, then the upgrades. The
    // services join after it, so "first_open" goes nowhere: the analytics service counts a
    // first launch by itself.
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerInventory();
    SaveManager::LoadPlayerUpgrades();
    // The sound and vibration manager copies the player's switches when it is made, and from
    // then on serves every caller of the SoundVibration seam.
    SaveManager::LoadPlayerSetting();
    runtime.GetResources().Instantiate(SOUND_VIBRATION_MANAGER_TEMPLATE);
    StartServices(runtime, options, *store);

    // Readiness known: the splash event and the version, then the first level. The ready
    // list is kept (a second dependency check calls it again), so the level loads once.
    auto started = std::make_shared<bool>(false);
    FirebaseManager::CheckWaitForReady(FirebaseManager::ReadyCallback([started](bool) {
        FirebaseManager::LogEvent(FirebaseEventNames::Splash_Show);
        FirebaseManager::SetUserProperties("VersionCode", GameConstants::BUILD_VERSION_CODE);
        if (*started)
            return;
        *started = true;
        GameSceneManager::LoadGamePlayScene();
    }));
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(FirebaseRemoteConfigHelper::FetchCallback([](bool success) {
        RemoteConfigController::AssignRemoteConfigParameters(success);
        GameConstants::STAGEDATA_PATH() = "LevelData2/StageData_Lv_";
    }));
    return true;
}

} // namespace game
