#pragma once
// The outside services one runtime talks to, and what the service wrappers need from the rest
// of the game (the settings store, the build kind), set once at boot.

#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/analytics/ICrashReporter.h"
#include "sdk/analytics/LocalEventStore.h"
#include "sdk/attribution/IAttributionService.h"
#include "sdk/attribution/IMessagingService.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"

namespace engine {
class ISettingsStore;
}

namespace game {

/// Each runtime has its own (a test fills it with the stand-ins it scripts). Any member may be
/// null: the wrapper that needs it then behaves as if its service were unusable. Members are
/// destroyed in reverse order, so the services (and their threads) go before the listener
/// they call.
struct SdkServices : Singleton<SdkServices> {
    std::shared_ptr<sdk::IConversionDataListener> conversionListener;
    std::shared_ptr<sdk::LocalEventStore> eventStore;
    std::shared_ptr<sdk::IAnalyticsService> analytics;
    std::shared_ptr<sdk::ICrashReporter> crashReporter;
    std::shared_ptr<sdk::IRemoteConfigService> remoteConfig;
    std::shared_ptr<sdk::IAttributionService> attribution;
    std::shared_ptr<sdk::IMessagingService> messaging;
    /// The game's settings store (engagement counts, the remote configuration cache, the
    /// policy answer); not owned.
    engine::ISettingsStore* settings = nullptr;
    bool developmentBuild = false;
    std::string attributionDevKey; ///< a secret: never logged
    std::string attributionAppId;

    static SdkServices& Get() { return Instance(); }
};

} // namespace game
