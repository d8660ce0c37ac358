#include "sdk/profile/ServiceProfile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sdk {

std::optional<ServiceProfile> ServiceProfile::Named(const std::string& name) {
    ServiceProfile profile;
    profile.name = name;
    if (name == "normal")
        return profile;
    // Only the flag changes; the normal delays stay, so a failure still takes its usual time
    // settings along.
    if (name == "offline") {
        profile.offline = true;
        return profile;
    }
    if (name == "slow") {
        profile.readinessDelaySeconds = 2.0;
        profile.fetchLatencySeconds = 4.0;
        return profile;
    }
    if (name == "broken-config") {
        profile.brokenConfig = true;
        return profile;
    }
    return std::nullopt;
}

ServiceProfile ServiceProfile::Load(const std::string& dataFolder, const std::string& commandLineName,
                                    const std::string& commandLineSource, std::string& error) {
    ServiceProfile profile;
    nlohmann::json file = ReadFile(dataFolder, "normal", error);
    // A missing key and a value that is not a string both read as empty, which the code below
    // treats as not set.
    auto text = [&](const char* key) {
        auto it = file.find(key);
        return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string name = !commandLineName.empty() ? commandLineName : text("profile");
    // With no name from either source the member defaults stand, which are the same as "normal".
    if (!name.empty()) {
        if (auto named = Named(name))
            profile = *named;
        else
            error = "unknown service profile '" + name + "' (normal, offline, slow, broken-config); using \"normal\"";
    }
    // Read after the preset so that the file can adjust it, even when the name came from the
    // command line: "slow" with a fetch_latency_seconds of 1.5 keeps its 2 s readiness delay but
    // fetches after 1.5 s.
    ReadDelay(file, "readiness_delay_seconds", profile.readinessDelaySeconds, error);
    ReadDelay(file, "fetch_latency_seconds", profile.fetchLatencySeconds, error);
    profile.remoteConfigSource = !commandLineSource.empty() ? commandLineSource : text("remote_config");
    // The environment is asked only when the command line and the file gave nothing; if it is
    // unset too, the source stays empty and RemoteConfigOptions falls back to its default.
    if (profile.remoteConfigSource.empty())
        if (const char* env = std::getenv(REMOTE_CONFIG_VARIABLE))
            profile.remoteConfigSource = env;
    profile.attributionDevKey = text("attribution_dev_key");
    if (profile.attributionDevKey.empty())
        if (const char* env = std::getenv(ATTRIBUTION_KEY_VARIABLE))
            profile.attributionDevKey = env;
    if (std::string appId = text("attribution_app_id"); !appId.empty())
        profile.attributionAppId = appId;
    return profile;
}

nlohmann::json ServiceProfile::ReadFile(const std::string& dataFolder, const std::string& fallback,
                                        std::string& error) {
    if (dataFolder.empty())
        return nlohmann::json::object();
    const std::filesystem::path path = std::filesystem::path(dataFolder) / FILE_NAME;
    std::ifstream in(path);
    // A file that cannot be opened counts as absent and sets no error.
    if (!in)
        return nlohmann::json::object();
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so malformed text gives a discarded value. The check
    // below also refuses valid JSON of another kind, such as a list.
    nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "the service profile file " + path.string() + " is not a JSON object; using \"" + fallback + "\"";
        return nlohmann::json::object();
    }
    return file;
}

void ServiceProfile::ReadDelay(const nlohmann::json& file, const char* key, double& seconds, std::string& error) {
    auto it = file.find(key);
    // A value that is not a number is passed over like a missing one, without an error.
    if (it == file.end() || !it->is_number())
        return;
    const double value = it->get<double>();
    // Both ends are allowed: 3600 is taken, while 3601 leaves `seconds` as it was. An error
    // already set is kept, so the first problem is the one reported.
    if (value >= 0.0 && value <= MAX_DELAY_SECONDS)
        seconds = value;
    else if (error.empty())
        error = std::string("the service profile's ") + key + " must be 0 to " +
                std::to_string(static_cast<int>(MAX_DELAY_SECONDS)) + " seconds; keeping " + std::to_string(seconds);
}

StandInAnalyticsOptions ServiceProfile::AnalyticsOptions() const {
    StandInAnalyticsOptions options;
    options.readinessDelaySeconds = readinessDelaySeconds;
    options.status = offline ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
    return options;
}

StandInRemoteConfigOptions ServiceProfile::RemoteConfigOptions(const std::string& defaultSource) const {
    StandInRemoteConfigOptions options;
    options.source = remoteConfigSource.empty() ? defaultSource : remoteConfigSource;
    options.latencySeconds = fetchLatencySeconds;
    options.networkDown = offline;
    options.corruptAnswers = brokenConfig;
    return options;
}

} // namespace sdk
