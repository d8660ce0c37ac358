/*
 * Answers lookups from the ads manager's network settings: which manager serves a network, and
 * which ad unit belongs to a placement or a format. Each lookup fetches the settings afresh
 * through Setting(), so a replacement takes effect at the next call. When no settings can be had,
 * the id lookups give no id or an empty list.
 */
#include "game/ads/NetworkFactory.h"

#include "engine/log/Log.h"
#include "game/ads/AdsNetworkSetting.h"
#include "game/ads/MaxAdsManager.h"
#include "game/ads/TarvikAdsManager.h"

namespace game {

namespace {
const AdsNetworkSetting* Setting() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    return manager != nullptr ? manager->AdsSetting() : nullptr;
}

// The first entry of the format wins: with two interstitial entries the second one's unit is never
// returned from here.
PlacementId FirstOf(AdFormat format) {
    if (const AdsNetworkSetting* setting = Setting())
        for (const auto& entry : setting->AdsFormatIDs)
            if (entry.AdType == format)
                return entry.AndroidAdID;
    return std::nullopt;
}
} // namespace

AbstractNetworkAdsManager* NetworkFactory::GetSelectedNetworkAdsManager() {
    const AdsNetworkSetting* setting = Setting();
    if (setting != nullptr && setting->SelectedNework == AdsNetwork::AppLovinMAX)
        return MaxAdsManager::Instance();
    engine::Log::Error(NO_NETWORK_ERROR);
    return nullptr;
}

AbstractNetworkAdsManager* NetworkFactory::GetNetworkAdsManager(AdsNetwork network) {
    if (network == AdsNetwork::AppLovinMAX)
        return MaxAdsManager::Instance();
    engine::Log::Info(NO_NETWORK_ERROR);
    return nullptr;
}

PlacementId NetworkFactory::GetNetWorkAdID(const PlacementId& placementID) {
    if (const AdsNetworkSetting* setting = Setting())
        for (const auto& entry : setting->AdsFormatIDs)
            for (const auto& placement : entry.AdsPlacementIDs)
                if (placement.PlacementID == placementID)
                    return entry.AndroidAdID;
    return std::nullopt;
}

PlacementId NetworkFactory::GetOpenAdID() { return FirstOf(AdFormat::OpenAd); }
PlacementId NetworkFactory::GetInterstitialID() { return FirstOf(AdFormat::Interstitial); }

// Unlike FirstOf, this gathers the unit of every rewarded entry, in list order and with duplicates
// kept.
std::vector<std::string> NetworkFactory::GetRewardedAdIDs() {
    std::vector<std::string> ids;
    if (const AdsNetworkSetting* setting = Setting())
        for (const auto& entry : setting->AdsFormatIDs)
            if (entry.AdType == AdFormat::Rewarded)
                ids.push_back(entry.AndroidAdID);
    return ids;
}

} // namespace game
