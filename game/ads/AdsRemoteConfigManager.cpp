/*
 * Keeps the remotely tuned ad values and answers whether a placement may show. When a fetch ends,
 * the numbers and switches are read through the host first, then the placement text is parsed into
 * a table keyed by the id as text. The queries read that table on each call, so a rebuilt one
 * takes effect at once. All state sits in one Values record reached through V().
 */
#include "game/ads/AdsRemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/IAdsHost.h"

namespace game {

// Each runtime has its own record. Without a runtime the calls share a per-thread record, so
// values written there are not seen once a runtime is current.
AdsRemoteConfigManager::Values& AdsRemoteConfigManager::V() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return runtime->Local<Values>();
    thread_local Values detached;
    return detached;
}

void AdsRemoteConfigManager::OnRemoteConfigFetched(IAdsHost& host, const RemoteConfigSettingData& r, bool isSucess) {
    engine::Log::Info(std::string("Firebase RMCF success ") + (isSucess ? "True" : "False"));
    Values& v = V();
    // The flag only records the outcome. The reads below run after a failed fetch too, with the
    // settings' values passed as fallbacks.
    v.isFirebaseFetched = isSucess;
    v.AD_LOAD_TIME_OUT = host.GetRemoteInt(r.ad_time_out_key, r.AD_LOAD_TIME_OUT);
    v.TIME_BETWEEN_INTER_SEC = host.GetRemoteInt(r.time_between_inter_sec_key, r.TIME_BETWEEN_INTER_SEC);
    v.SESSION_BEFORE_FIRST_OPENAD = host.GetRemoteInt(r.session_before_first_openAd_key, r.SESSION_BEFORE_FIRST_OPENAD);
    v.IS_USING_COLLAPSIBLE = host.GetRemoteBool(r.is_using_collapsible_key, r.IS_USING_COLLAPSIBLE);
    SetupAdsPlacementRemoteConfig(host, r);
}

void AdsRemoteConfigManager::SetupAdsPlacementRemoteConfig(IAdsHost& host, const RemoteConfigSettingData& r) {
    std::string text = host.GetRemoteString(r.ads_Placement_Config_Key, "");
    if (text.empty()) {
        engine::Log::Error("RemoteConfigAdsPlacement: ads_placement_config is null");
        return;
    }
    if (!ParsePlacementTable(text))
        engine::Log::Error("RemoteConfigAdsPlacement: the placement table is not an object of placement arrays; kept as it was");
}

bool AdsRemoteConfigManager::ParsePlacementTable(const std::string& text) {
    // Document order decides which member counts, so the members keep it.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    // Every member must be an array, but only the last one is used: {"a": [...], "b": [...]}
    // yields the entries of b. An empty object leaves this null and produces an empty table.
    const nlohmann::ordered_json* kept = nullptr;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it->is_array())
            return false;
        kept = &*it;
    }
    // Filled locally and moved into place only at the end, so a bad entry halfway through leaves
    // the current table whole.
    std::map<std::string, RemoteConfigAdData> table;
    if (kept != nullptr) {
        for (const auto& entry : *kept) {
            // One entry without an integer id rejects the whole text. The contains test must come
            // before the lookup, because indexing a constant object needs an existing key.
            if (!entry.is_object() || !entry.contains("placementID") || !entry["placementID"].is_number_integer())
                return false;
            RemoteConfigAdData data;
            data.placementID = entry["placementID"].get<int>();
            if (auto s = entry.find("show"); s != entry.end() && s->is_boolean())
                data.show = s->get<bool>();
            if (auto p = entry.find("priority"); p != entry.end() && p->is_array())
                for (const auto& n : *p)
                    if (n.is_number_integer())
                        data.priority.push_back(n.get<int>());
            if (auto t = entry.find("timeBetweenShow"); t != entry.end() && t->is_number())
                data.timeBetweenShow = t->get<float>();
            // The number becomes the text key that callers pass, so 402 is found as "402". A
            // repeated id replaces the earlier entry.
            table[std::to_string(data.placementID)] = data;
        }
    }
    V().configData = std::move(table);
    return true;
}

// Leaves the placement table and the fetched flag as they are.
void AdsRemoteConfigManager::SetDefaultValuesWithOutFirebase(const RemoteConfigSettingData& r) {
    Values& v = V();
    v.AD_LOAD_TIME_OUT = r.AD_LOAD_TIME_OUT;
    v.TIME_BETWEEN_INTER_SEC = r.TIME_BETWEEN_INTER_SEC;
    v.SESSION_BEFORE_FIRST_OPENAD = r.SESSION_BEFORE_FIRST_OPENAD;
    v.IS_USING_COLLAPSIBLE = r.IS_USING_COLLAPSIBLE;
}

bool AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig(const std::optional<std::string>& placementID) {
    return placementID && !placementID->empty() && V().configData.count(*placementID) > 0;
}

bool AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(const std::optional<std::string>& placementID) {
    if (!placementID)
        return true;
    auto it = V().configData.find(*placementID);
    return it == V().configData.end() || it->second.show;
}

} // namespace game
