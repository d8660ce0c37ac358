/*
 * Converts the cache record to JSON text and back; the reader accepts a record whole or not at
 * all.
 */
#include "game/services/CacheRemoteConfigData.h"

#include <nlohmann/json.hpp>

namespace game {

std::string CacheRemoteConfigData::ToJson(const CacheRemoteConfigData& data) {
    // The ordered JSON type keeps insertion order, so "Key" stays ahead of "Data" in each entry.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data.configData) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["Key"] = value.Key;
        entry["Data"] = value.Data;
        values[key] = entry;
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["configData"] = values;
    return root.dump();
}

std::optional<CacheRemoteConfigData> CacheRemoteConfigData::FromJson(const std::string& text) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return std::nullopt;
    auto values = root.find("configData");
    if (values == root.end() || !values->is_object())
        return std::nullopt;
    CacheRemoteConfigData data;
    for (const auto& [key, entry] : values->items()) {
        // One bad entry rejects the whole record, unlike the defaults resource, where it is
        // skipped. The caller can then back up the text instead of losing part of it.
        if (!entry.is_object() || !entry.contains("Data") || !entry["Data"].is_string())
            return std::nullopt;
        data.configData[key] = {key, entry["Data"].get<std::string>()};
    }
    return data;
}

} // namespace game
