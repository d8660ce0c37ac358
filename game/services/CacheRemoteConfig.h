#pragma once
// The last good remote configuration, kept in the settings store under "REMOTE_CONFIG_CACHE",
// so that a launch without network still sees the values of the last good fetch (or, on a
// first launch, those of the "DefaultConfigValue" resource).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/services/CacheConfigValue.h"
#include "game/services/CacheRemoteConfigData.h"

namespace game {

/// Static entry points over the current runtime's cache, loaded on first use from the
/// settings store (`SdkServices::settings`). A stored text that is not such a record logs one
/// error, is kept under "REMOTE_CONFIG_CACHE.backup", and the cache starts empty; an empty
/// cache is seeded (in memory only) from the resource "DefaultConfigValue"
/// ({"configValues":[{"Key":..,"Data":..}]}), whose malformed entries are skipped with one
/// error.
class CacheRemoteConfig {
public:
    static constexpr const char* PREF_KEY = "REMOTE_CONFIG_CACHE";
    static constexpr const char* DEFAULTS_RESOURCE = "DefaultConfigValue";

    /// The cached value of `key`, or nothing.
    static std::optional<CacheConfigValue> GetConfig(const std::string& key);
    /// After a fetch attempt: on success, the cache becomes every value the service now holds
    /// and is saved; on failure it stays as it is.
    static void OnFetchRemoteConfig(bool success);
    /// Writes the record under PREF_KEY and commits the store.
    static void Save();
    /// Reads the record (see the class comment).
    static void Load();
    static CacheRemoteConfigData& Data();

    static std::string ToJson(const CacheRemoteConfigData& data);
    /// The record, or nothing when `text` is not one.
    static std::optional<CacheRemoteConfigData> FromJson(const std::string& text);

private:
    struct State : Singleton<State> {
        bool loaded = false;
        CacheRemoteConfigData data;
    };
};

} // namespace game
