#pragma once
// How the stand-in services behave for one run: normal, offline, slow or with a broken
// configuration server, chosen on the command line or in a settings file of the data folder.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/analytics/StandInAnalytics.h"
#include "sdk/remoteconfig/StandInRemoteConfig.h"

namespace sdk {

/// - normal: readiness after 0.2 s, fetch after 0.3 s;
/// - offline: the dependency check answers "unavailable", every fetch fails as without network,
///   no push token arrives;
/// - slow: readiness after 2 s, every fetch and token after 4 s;
/// - broken-config: the configuration server's answers arrive cut short.
/// The settings file `service_profile.json` of the data folder may hold {"profile": NAME,
/// "readiness_delay_seconds": S, "fetch_latency_seconds": S, "remote_config": SOURCE,
/// "attribution_dev_key": KEY, "attribution_app_id": ID}; the command line wins over it.
struct ServiceProfile {
    static constexpr const char* FILE_NAME = "service_profile.json";
    static constexpr const char* REMOTE_CONFIG_VARIABLE = "CROWDRUN_REMOTE_CONFIG";
    static constexpr const char* ATTRIBUTION_KEY_VARIABLE = "CROWDRUN_ATTRIBUTION_DEV_KEY";
    /// The longest readiness delay or fetch latency the file may ask for (an hour).
    static constexpr double MAX_DELAY_SECONDS = 3600.0;

    std::string name = "normal";
    double readinessDelaySeconds = 0.2;
    double fetchLatencySeconds = 0.3;
    bool offline = false;
    bool brokenConfig = false;
    std::string remoteConfigSource;  ///< empty: the shipped template
    std::string attributionDevKey;   ///< a secret: never logged
    std::string attributionAppId = "com.tarvik.crowdrun";

    /// The profile of that name with its timings, or nothing for an unknown name.
    static std::optional<ServiceProfile> Named(const std::string& name);
    /// The data folder's settings file (when present), then `commandLineName` and
    /// `commandLineSource` when not empty, then the environment for what is still unset. An
    /// unknown name or a malformed file sets `error` (one sentence) and keeps "normal"; a delay
    /// outside 0 to MAX_DELAY_SECONDS sets it too and keeps the profile's own delay.
    static ServiceProfile Load(const std::string& dataFolder, const std::string& commandLineName,
                               const std::string& commandLineSource, std::string& error);

    /// The data folder's settings file as a JSON object, shared by every stand-in that reads
    /// its own keys from it: empty when the folder or the file is missing; empty with `error`
    /// set (naming `fallback`, what the caller then uses) when it is not a JSON object.
    static nlohmann::json ReadFile(const std::string& dataFolder, const std::string& fallback, std::string& error);
    /// Sets `seconds` from the file's number at `key` when it lies within 0 to
    /// MAX_DELAY_SECONDS; a number outside sets `error` (unless already set) and keeps it.
    static void ReadDelay(const nlohmann::json& file, const char* key, double& seconds, std::string& error);

    StandInAnalyticsOptions AnalyticsOptions() const;
    StandInRemoteConfigOptions RemoteConfigOptions(const std::string& defaultSource) const;
};

} // namespace sdk
