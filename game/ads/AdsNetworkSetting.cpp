/*
 * Builds the network settings record from JSON, given either as raw text or as a resource of the
 * current runtime. Both ways end in the same parser, which demands an object at the root, skips
 * list entries that are not objects and uses defaults for absent keys. The SDK key is not read
 * here, so it stays empty in the returned record.
 */
#include "game/ads/AdsNetworkSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace game {

namespace {
std::optional<AdsNetworkSetting> Parse(const nlohmann::json& root) {
    if (!root.is_object())
        return std::nullopt;
    AdsNetworkSetting setting;
    setting.SelectedNework = static_cast<AdsNetwork>(root.value("SelectedNework", static_cast<int>(AdsNetwork::GoogleAdmob)));
    if (auto ids = root.find("AdsFormatIDs"); ids != root.end() && ids->is_array()) {
        for (const auto& entry : *ids) {
            if (!entry.is_object())
                continue;
            AdsIDsData data;
            data.AdType = static_cast<AdFormat>(entry.value("AdType", 0));
            data.AndroidAdID = entry.value("AndroidAdID", std::string());
            data.iOSAdID = entry.value("iOSAdID", std::string());
            if (auto placements = entry.find("AdsPlacementIDs"); placements != entry.end() && placements->is_array())
                for (const auto& p : *placements) {
                    if (!p.is_object())
                        continue;
                    PlacementIDsData placement;
                    placement.PlacementName = p.value("PlacementName", std::string());
                    // An absent or non-string id leaves the optional without a value, which the
                    // layer treats differently from an empty text.
                    if (auto id = p.find("PlacementID"); id != p.end() && id->is_string())
                        placement.PlacementID = id->get<std::string>();
                    data.AdsPlacementIDs.push_back(placement);
                }
            setting.AdsFormatIDs.push_back(std::move(data));
        }
    }
    return setting;
}
} // namespace

std::optional<AdsNetworkSetting> AdsNetworkSetting::FromJson(const std::string& text) {
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // turns into no setting.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded())
        return std::nullopt;
    return Parse(root);
}

std::optional<AdsNetworkSetting> AdsNetworkSetting::LoadInstance() {
    engine::Runtime* runtime = engine::Runtime::Current();
    std::optional<nlohmann::json> json;
    if (runtime != nullptr && runtime->GetResources().HasJson(RESOURCE_PATH))
        json = runtime->GetResources().LoadJson(RESOURCE_PATH);
    // No runtime, no resource and a root that is not an object all end as an empty optional and
    // share the one error below.
    std::optional<AdsNetworkSetting> setting = json ? Parse(*json) : std::nullopt;
    if (!setting)
        engine::Log::Error(std::string("CANT LOAD CONFIF AT PATH: ") + RESOURCE_PATH);
    return setting;
}

} // namespace game
