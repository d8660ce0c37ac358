/*
 * Builds a run's settings in layers: the struct's defaults, which are the "fill" profile, then the
 * few fields a named profile changes, then the seed and load latency from the settings file.
 */
#include "sdk/mediation/MediationProfile.h"

#include <nlohmann/json.hpp>

#include "sdk/profile/ServiceProfile.h"

namespace sdk {

std::optional<MediationProfile> MediationProfile::Named(const std::string& name) {
    MediationProfile profile;
    profile.name = name;
    if (name == "fill")
        return profile;
    if (name == "no-fill") {
        profile.fill = false;
        return profile;
    }
    if (name == "slow") {
        profile.initDelaySeconds = 3.0;
        profile.loadLatencySeconds = 6.0;
        return profile;
    }
    if (name == "offline") {
        profile.offline = true;
        return profile;
    }
    if (name == "flaky") {
        profile.failureRate = 1.0 / 3.0;
        return profile;
    }
    if (name == "consent") {
        profile.consentRegion = true;
        return profile;
    }
    return std::nullopt;
}

MediationProfile MediationProfile::Load(const std::string& dataFolder, const std::string& commandLineName,
                                        std::string& error) {
    MediationProfile profile;
    nlohmann::json file = ServiceProfile::ReadFile(dataFolder, "fill", error);
    std::string name = commandLineName;
    // The file's name is looked up only when the command line gives none.
    if (name.empty())
        if (auto it = file.find("ads_profile"); it != file.end() && it->is_string())
            name = it->get<std::string>();
    if (!name.empty()) {
        // An unknown name leaves the defaults in place and overwrites any message ReadFile left in
        // `error`.
        if (auto named = Named(name))
            profile = *named;
        else
            error = "unknown ads profile '" + name + "' (fill, no-fill, slow, offline, flaky, consent); using \"fill\"";
    }
    // A negative, fractional or text seed is ignored without an error.
    if (auto it = file.find("ads_seed"); it != file.end() && it->is_number_unsigned())
        profile.seed = it->get<uint32_t>();
    // Runs after the profile is chosen so the file wins: "slow" with 2 in the file loads in 2 s
    // but still initialises in 3 s.
    ServiceProfile::ReadDelay(file, "ads_load_latency_seconds", profile.loadLatencySeconds, error);
    return profile;
}

} // namespace sdk
