/*
 * Writes each attribution callback's payload to the log at info level, failures included, behind a
 * tag that tells the callbacks apart.
 */
#include "game/services/AttributionCallbackLog.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace game {

std::map<std::string, std::string> AttributionCallbackLog::ParseMap(const std::string& data) {
    std::map<std::string, std::string> map;
    // With exceptions turned off, broken JSON parses to a discarded value, which is not an object
    // and so leaves the map empty.
    nlohmann::json root = nlohmann::json::parse(data, nullptr, false);
    if (root.is_object())
        for (const auto& [key, value] : root.items())
            map[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return map;
}

void AttributionCallbackLog::OnConversionDataSuccess(const std::string& data) {
    engine::Log::Info("AppsFlyer didReceiveConversionData: " + data);
    ParseMap(data);
}

void AttributionCallbackLog::OnConversionDataFail(const std::string& error) {
    engine::Log::Info("AppsFlyer didReceiveConversionDataWithError: " + error);
}

void AttributionCallbackLog::OnAppOpenAttribution(const std::string& data) {
    engine::Log::Info("AppsFlyer onAppOpenAttribution: " + data);
    ParseMap(data);
}

void AttributionCallbackLog::OnAppOpenAttributionFailure(const std::string& error) {
    engine::Log::Info("AppsFlyer onAppOpenAttributionFailure: " + error);
}

} // namespace game
