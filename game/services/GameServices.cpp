/*
 * Fills the shared SdkServices at boot and then creates the persistent objects whose components
 * use it. The first overload loads a profile and hands it to the second, which does the work. The
 * order matters: the event store comes first, the services built on it next, then the inbox, and
 * the game objects last. Their Awake is held back until all of them exist and have their settings.
 */
#include "game/services/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "game/services/AppsFlyerWrapper.h"
#include "game/services/AttributionCallbackLog.h"
#include "game/services/FirebaseCloudMessagingHelper.h"
#include "game/services/FirebaseManager.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/MainThreadInbox.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SdkServices.h"
#include "game/services/TrackingManager.h"
#include "sdk/analytics/StandInAnalytics.h"
#include "sdk/attribution/StandInAttribution.h"
#include "sdk/attribution/StandInMessaging.h"
#include "sdk/remoteconfig/StandInRemoteConfig.h"

namespace game {

namespace {
constexpr const char* DEFAULT_TEMPLATE = "remote_config_template.json";
constexpr const char* APP_VERSION = "1.0.1";
} // namespace

void InstallGameServices(engine::Runtime& runtime, const GameServicesOptions& options) {
    std::string error;
    sdk::ServiceProfile profile =
        sdk::ServiceProfile::Load(options.dataFolder, options.profileName, options.remoteConfigSource, error);
    // A load error does not stop the boot: it is logged and the profile that Load returned is
    // used.
    if (!error.empty())
        engine::Log::Error("Services: " + error);
    InstallGameServices(runtime, options, profile);
}

void InstallGameServices(engine::Runtime& runtime, const GameServicesOptions& options,
                         const sdk::ServiceProfile& profile) {
    std::string error;
    std::shared_ptr<sdk::LocalEventStore> events;
    // An empty data folder is a valid choice and logs nothing; only a folder that cannot be opened
    // is an error.
    if (!options.dataFolder.empty()) {
        error.clear();
        events = sdk::LocalEventStore::Open(options.dataFolder, error);
        if (!events)
            engine::Log::Error("Services: " + error + "; analytics are kept in memory for this session");
    }
    // Reached both without a folder and after a failed open, so the services below are built on
    // one store in either case.
    if (!events)
        events = sdk::LocalEventStore::OpenInMemory();

    // Filled before any service object is created, because the components read their services from
    // here, as FirebaseRemoteConfigHelper does once it is ready.
    SdkServices& services = SdkServices::Instance();
    services.settings = options.settings;
    services.developmentBuild = options.developmentBuild;
    services.attributionDevKey = profile.attributionDevKey;
    services.attributionAppId = profile.attributionAppId;
    services.conversionListener = std::make_shared<AttributionCallbackLog>();
    services.eventStore = events;
    auto analytics = std::make_shared<sdk::StandInAnalytics>(events, profile.AnalyticsOptions());
    // One object fills both roles, so events and crash reports go through the same instance and
    // the same store.
    services.analytics = analytics;
    services.crashReporter = analytics;
    sdk::StandInRemoteConfigOptions config =
        profile.RemoteConfigOptions((runtime.GetResources().AssetsDirectory() / DEFAULT_TEMPLATE).string());
    // Set after the profile has produced its options, so this version replaces whatever the
    // profile put there.
    config.context.appVersion = APP_VERSION;
    services.remoteConfig = std::make_shared<sdk::StandInRemoteConfig>(config);
    services.attribution = std::make_shared<sdk::StandInAttribution>(events, profile.fetchLatencySeconds);
    services.messaging = std::make_shared<sdk::StandInMessaging>(profile.fetchLatencySeconds, profile.offline);
    // Called for its side effect: Find adds the inbox if the runtime has none, so it is in place
    // before a component sends its first request.
    MainThreadInbox::Find(runtime);
    engine::Log::Info("Services: profile \"" + profile.name + "\"");
    // A designer trying the game without network sees the device lose it too.
    if (profile.offline)
        if (auto* device = runtime.GetSystem<engine::Device>())
            device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);

    auto& resources = runtime.GetResources();
    // The check keeps an existing registration when services are installed again on the same
    // runtime.
    if (!resources.HasTemplate("FirebaseManager"))
        resources.RegisterTemplate("FirebaseManager", [](engine::Runtime& rt) {
            engine::GameObject* object = rt.GetWorld().CreateGameObject("FirebaseManager");
            object->AddComponent<FirebaseManager>()->logConsolePlayerDebug = true;
            return object;
        });

    engine::World& world = runtime.GetWorld();
    // AddComponent would otherwise let a component wake before the lines after it have run.
    // AppsFlyerWrapper, for example, gets devKey and appID only after it has been added.
    world.SuspendAwake();
    // One object each, as each may destroy its own object when it finds itself a duplicate.
    auto object = [&](const char* name) {
        engine::GameObject* o = world.CreateGameObject(name);
        runtime.Scenes().DontDestroyOnLoad(o);
        return o;
    };
    object("FirebaseManager")->AddComponent<FirebaseManager>()->logConsolePlayerDebug = true;
    object("FirebaseRemoteConfigHelper")->AddComponent<FirebaseRemoteConfigHelper>();
    object("TrackingManager")->AddComponent<TrackingManager>();
    auto* attribution = object("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
    attribution->devKey = profile.attributionDevKey;
    attribution->appID = profile.attributionAppId;
    object("FirebaseCloudMessagingHelper")->AddComponent<FirebaseCloudMessagingHelper>();
    // From here the components wake with their fields set and the other service objects already
    // created.
    world.ResumeAwake();
    RemoteConfigController::CheckDefaultsResource();
}

} // namespace game
