#pragma once
// The ads layer's default tracking: load and display errors, clicks, earned rewards and paid
// impressions as analytics events, every paid impression's revenue to analytics and
// attribution, and milestone events from the counts of paid interstitials and rewarded ads.

#include <string>

#include "game/ads/AdData.h"

namespace game {

/// Handlers run on the main thread (the ads layer raises its events there) and reach the game
/// through the ads manager's host (TarvikAdsManager::Host()); without a host they do nothing.
class HandleTarvikAdsManagerTrackingEvent {
public:
    static constexpr const char* InterAdClosedTotal = "InterAdClosedTotal";
    static constexpr const char* RewardAdClosedTotal = "RewardAdClosedTotal";

    /// Subscribes the handlers to the current runtime's event lists. Nothing removes them: a
    /// second call doubles every event.
    static void Initialize();

    static void OnAdErrorLoadEvent(const AdData& adData);
    static void OnAdErrorShowEvent(const AdData& adData);
    static void OnAdRewardCompletionEvent(const AdData& adData);
    static void OnAdClickCustomEvent(const AdData& adData);
    static void OnBannerAdPaidEvent(const AdData& adData);
    static void OnOpenAdPaidEvent(const AdData& adData);
    static void OnInterstitialAdPaidEvent(const AdData& adData);
    static void OnRewardedAdPaidEvent(const AdData& adData);
    static void OnNativeAdPaidEvent(const AdData& adData);

    static std::string LimitStringLength(const std::string& message, int limitLength);
    /// "banner", "open_ad", "native", "interstitial", "rewarded", "interstitial_rewarded", or "".
    static std::string ConverAdFormatToParamValue(AdFormat format);

private:
    static void LogAdPaidEvent(AdData adData, const std::string& name);
    static void LogRevenuePaidEventToFirebase(const AdData& adData);
    static void LogRevenuePaidEventToAppsFlyer(const AdData& adData);
    static void CountMilestone(const char* key, const std::string& campPrefix, const std::string& eventName);
};

} // namespace game
