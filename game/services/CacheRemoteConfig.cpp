/*
 * Serves remote configuration values from one in-memory map that is filled from the settings
 * store, or from a bundled resource when the store gives nothing. Lookups, fetches and saves reach
 * the map through Data(), which loads it on first use. A successful fetch replaces the whole map
 * and writes it back, so the next launch starts from it.
 */
#include "game/services/CacheRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/services/SdkServices.h"

namespace game {

std::string CacheRemoteConfig::ToJson(const CacheRemoteConfigData& data) {
    return CacheRemoteConfigData::ToJson(data);
}

std::optional<CacheRemoteConfigData> CacheRemoteConfig::FromJson(const std::string& text) {
    return CacheRemoteConfigData::FromJson(text);
}

CacheRemoteConfigData& CacheRemoteConfig::Data() {
    State& state = State::Instance();
    if (!state.loaded)
        Load();
    return state.data;
}

void CacheRemoteConfig::Load() {
    State& state = State::Instance();
    // Set before any work, so a missing store or an unreadable record is not tried again on each
    // lookup.
    state.loaded = true;
    state.data = {};
    engine::ISettingsStore* store = SdkServices::Instance().settings;
    if (store != nullptr && store->HasKey(PREF_KEY)) {
        std::string text = store->GetString(PREF_KEY);
        if (auto parsed = FromJson(text)) {
            state.data = std::move(*parsed);
        } else {
            // Kept aside rather than lost: the next good fetch rewrites the key.
            engine::Log::Error(std::string("The remote configuration cache (") + PREF_KEY +
                               ") is not a valid record; it is kept under a backup key and the cache starts empty");
            std::string backup = std::string(PREF_KEY) + ".backup";
            // Finds the first free name, ".backup", then ".backup.2", ".backup.3" and so on, so an
            // earlier backup is not overwritten.
            for (int n = 2; store->HasKey(backup); ++n)
                backup = std::string(PREF_KEY) + ".backup." + std::to_string(n);
            store->SetString(backup, text);
            store->Save();
        }
    }
    // A valid record with no values also falls through to the defaults, just like a missing one.
    if (!state.data.configData.empty())
        return;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr || !runtime->GetResources().HasJson(DEFAULTS_RESOURCE))
        return;
    std::optional<nlohmann::json> defaults = runtime->GetResources().LoadJson(DEFAULTS_RESOURCE);
    if (!defaults)
        return;
    // On a value that is not an object, find gives end() instead of throwing, so the type can be
    // tested afterwards.
    auto list = defaults->find("configValues");
    if (!defaults->is_object() || list == defaults->end() || !list->is_array()) {
        engine::Log::Error(std::string("The resource ") + DEFAULTS_RESOURCE + " has no \"configValues\" list");
        return;
    }
    int skipped = 0;
    for (const auto& entry : *list) {
        // The order matters: reading a missing member of a const JSON object with [] is undefined,
        // so contains comes first.
        if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string() || !entry.contains("Data") ||
            !entry["Data"].is_string()) {
            ++skipped;
            continue;
        }
        std::string key = entry["Key"].get<std::string>();
        // When a key is listed twice, the later entry wins.
        state.data.configData[key] = {key, entry["Data"].get<std::string>()};
    }
    if (skipped > 0)
        engine::Log::Error(std::string("The resource ") + DEFAULTS_RESOURCE + " has " + std::to_string(skipped) +
                           " entries without a text \"Key\" and \"Data\"; they are skipped");
}

std::optional<CacheConfigValue> CacheRemoteConfig::GetConfig(const std::string& key) {
    const auto& values = Data().configData;
    auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    // Returns a copy, which stays valid when a later fetch clears the map.
    return it->second;
}

void CacheRemoteConfig::OnFetchRemoteConfig(bool success) {
    if (!success)
        return;
    auto service = SdkServices::Instance().remoteConfig;
    if (!service)
        return;
    // Going through Data() marks the cache as loaded. Otherwise the Data() call inside Save would
    // load the old record over the fetched values.
    CacheRemoteConfigData& data = Data();
    // Cleared first, so that keys the service no longer holds disappear from the cache too.
    data.configData.clear();
    for (const auto& [key, text] : service->AllValues())
        data.configData[key] = {key, text};
    Save();
}

void CacheRemoteConfig::Save() {
    engine::ISettingsStore* store = SdkServices::Instance().settings;
    if (store == nullptr) {
        engine::Log::Error("The remote configuration cache has no settings store to be saved in");
        return;
    }
    store->SetString(PREF_KEY, ToJson(Data()));
    store->Save();
}

} // namespace game
