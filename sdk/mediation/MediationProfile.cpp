#include "sdk/mediation/MediationProfile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
    nlohmann::json file = nlohmann::json::object();
    if (!dataFolder.empty()) {
        std::filesystem::path path = std::filesystem::path(dataFolder) / ServiceProfile::FILE_NAME;
        std::ifstream in(path);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            file = nlohmann::json::parse(text.str(), nullptr, false);
            if (file.is_discarded() || !file.is_object()) {
                error = "the service profile file " + path.string() + " is not a JSON object; ads use \"fill\"";
                file = nlohmann::json::object();
            }
        }
    }
    std::string name = commandLineName;
    if (name.empty())
        if (auto it = file.find("ads_profile"); it != file.end() && it->is_string())
            name = it->get<std::string>();
    if (!name.empty()) {
        if (auto named = Named(name))
            profile = *named;
        else
            error = "unknown ads profile '" + name + "' (fill, no-fill, slow, offline, flaky, consent); using \"fill\"";
    }
    if (auto it = file.find("ads_seed"); it != file.end() && it->is_number_unsigned())
        profile.seed = it->get<uint32_t>();
    if (auto it = file.find("ads_load_latency_seconds"); it != file.end() && it->is_number() && it->get<double>() >= 0)
        profile.loadLatencySeconds = it->get<double>();
    return profile;
}

} // namespace sdk
