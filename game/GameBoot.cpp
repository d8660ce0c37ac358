#include "game/GameBoot.h"

#include "game/GameAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/device/DevelopmentBuild.h"
#include "engine/device/UrlCheck.h"
#include "engine/log/Log.h"
#include "game/content/AudioTemplates.h"
#include "game/content/GameContent.h"
#include "game/core/GameConstants.h"
#include "game/diagnostics/ErrorLogger.h"
#include "game/diagnostics/InternetChecker.h"
#include "game/progression/PersistentStore.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/MainController.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/Manager.h"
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
constexpr const char* POLICY_SCENE = "Policy";

void StartServices(engine::Runtime& runtime, const GameBootOptions& options, PersistentStore& store) {
    GameServicesOptions services;
    services.dataFolder = store.FolderPath();
    services.profileName = options.servicesProfile;
    services.remoteConfigSource = options.remoteConfigSource;
    services.settings = &store.Store();
    services.developmentBuild = engine::DetectDevelopmentBuild(false, DEVELOPMENT_BUILD_VARIABLE);
    InstallGameServices(runtime, services);
    InstallGameAds(runtime, GameAdsOptions{store.FolderPath(), options.adsProfile});
    RemoteConfigController::SetHooks([] { return SaveManager::PlayerProgressData().UnlockedLevel; },
                                     [] { Manager::Add(POLICY_SCENE); });
}

// The device layer shares the saves' data folder, so the daily log sits beside them. A
// headless run never starts a browser, and reads the network as reachable so that it plays
// the same on every machine (the "offline" services profile takes it away).
void AddDevice(engine::Runtime& runtime, const std::string& dataFolder) {
    if (runtime.GetSystem<engine::Device>() != nullptr)
        return;
    engine::DeviceOptions device;
    device.dataDir = dataFolder;
    device.organisationName = ORGANISATION_NAME;
    device.applicationName = APPLICATION_NAME;
    device.developmentBuildVariable = DEVELOPMENT_BUILD_VARIABLE;
    const bool headless = runtime.Options().headless;
    device.systemClipboard = !headless;
    if (headless)
        device.urlOpener = [](const std::string& url) {
            engine::Log::Info("Device: a headless run opens no browser (" + std::string(engine::UrlScheme(url)) +
                              " link)");
            return false;
        };
    auto* added = runtime.AddSystem(std::make_unique<engine::Device>(std::move(device)));
    if (headless)
        added->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}
} // namespace

engine::RuntimeOptions GameRuntimeOptions() {
    engine::RuntimeOptions options;
    options.organisationName = ORGANISATION_NAME;
    options.applicationName = APPLICATION_NAME;
    options.windowTitle = WINDOW_TITLE;
    options.assetsFolder = CROWDRUN_ASSETS_DIR;
    // The clips the build renders live in the build folder, not beside the authored assets.
    options.extraAssetsFolders.push_back(CROWDRUN_GENERATED_ASSETS_DIR);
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
    AddDevice(runtime, store->FolderPath());
    // Errors and exceptions go to the day's log file in every build; development builds also
    // pop them up as toasts.
    ErrorLogger::Initialize();
    world.SuspendAwake();
    auto* checker = world.CreateGameObject("InternetChecker");
    checker->AddComponent<InternetChecker>();
    world.ResumeAwake();
    if (options.startLevel >= 0)
        GameSceneManager::PlayLevelNext(options.startLevel);

    RegisterGameContent(runtime);
    // The splash loads the saved progress, inventory and upgrades, then hands over here: the
    // sound and vibration manager copies the player's switches when it is made, and the
    // services join after the records, so "first_open" goes nowhere (the analytics service
    // counts a first launch by itself). The splash then waits for their readiness and opens
    // the first level.
    PersistentStore* persistent = store;
    RegisterMainScene(runtime, [&runtime, options, persistent] {
        SaveManager::LoadPlayerSetting();
        // The services first: their readiness check runs on its own thread while the sound
        // manager decodes its clips here, instead of after them (start-up time).
        StartServices(runtime, options, *persistent);
        runtime.GetResources().Instantiate(SOUND_VIBRATION_MANAGER_TEMPLATE);
    });
    auto& scenes = runtime.Scenes();
    if (!options.startScene.empty()) {
        // Without the splash the records still load first: a scene that goes on into the game
        // (the level viewer's PLAY) saves them, and must not save defaults over the player's.
        SaveManager::LoadPlayerProgress();
        SaveManager::LoadPlayerInventory();
        SaveManager::LoadPlayerUpgrades();
        SaveManager::LoadPlayerSetting();
        return scenes.LoadScene(options.startScene);
    }
    // The first screen shows at once: there is nothing to fade from.
    return scenes.LoadScene(MainController::MAIN_SCENE_NAME);
}

} // namespace game
