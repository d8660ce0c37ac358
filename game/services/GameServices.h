#pragma once
// Joins the outside services (their stand-ins, as the service profile says) and their
// wrappers to a runtime at boot.

#include <string>

#include "sdk/profile/ServiceProfile.h"

namespace engine {
class ISettingsStore;
class Runtime;
} // namespace engine

namespace game {

struct GameServicesOptions {
    std::string dataFolder;         ///< where the event queue and the profile file live; empty: memory only
    std::string profileName;        ///< `--services-profile`; empty: the file's, else "normal"
    std::string remoteConfigSource; ///< `--remote-config`; empty: the file's, the environment's, else the shipped template
    engine::ISettingsStore* settings = nullptr;
    bool developmentBuild = false;
};

/// Fills SdkServices with the stand-ins (one local event store shared by analytics, crash
/// reports and attribution), adds the main-thread inbox, and creates the persistent service
/// objects: FirebaseManager (which starts the dependency check), FirebaseRemoteConfigHelper,
/// TrackingManager, AppsFlyerWrapper and FirebaseCloudMessagingHelper. An unusable data
/// folder or profile logs one error and the services run from memory / the normal profile.
void InstallGameServices(engine::Runtime& runtime, const GameServicesOptions& options);
/// The same with a profile already chosen (tests script their own timings and sources).
void InstallGameServices(engine::Runtime& runtime, const GameServicesOptions& options,
                         const sdk::ServiceProfile& profile);

} // namespace game
