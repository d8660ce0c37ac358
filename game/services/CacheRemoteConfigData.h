#pragma once
// The stored form of the remote configuration cache: one record in the settings store under
// "REMOTE_CONFIG_CACHE", read back at the next launch.

#include <map>
#include <optional>
#include <string>

#include "game/services/CacheConfigValue.h"

namespace game {

/// {"configData":{"a":{"Key":"a","Data":"1"}}}: compact, keys in order. Reading takes each
/// entry's key from its member name (the "Key" inside is written for readers of the text).
struct CacheRemoteConfigData {
    std::map<std::string, CacheConfigValue> configData;

    static std::string ToJson(const CacheRemoteConfigData& data);
    /// The record, or nothing when `text` is not one. Never throws.
    static std::optional<CacheRemoteConfigData> FromJson(const std::string& text);
};

} // namespace game
