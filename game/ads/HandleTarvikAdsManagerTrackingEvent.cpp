/*
 * Translates the ads layer's callbacks into analytics events and revenue reports. Initialize
 * subscribes the handlers; each then turns the AdData it receives into a named event and passes it
 * to the host. Paid notifications go further: the paid event is logged first, then the revenue is
 * checked, reported as an impression for one source, and handed to the main thread for the
 * attribution report. Interstitial and rewarded payments also advance counters kept in the
 * settings store. The host is looked up on every use, and without one nothing is sent.
 */
#include "game/ads/HandleTarvikAdsManagerTrackingEvent.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "game/ads/IAdsHost.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

namespace {
using P = AdsEventParameter;

// Single exit for the events of these handlers. With no host the event is dropped, not queued.
void Log(const std::string& name, const std::vector<AdsEventParameter>& parameters) {
    if (IAdsHost* host = TarvikAdsManager::Host())
        host->LogEvent(name, parameters);
}
} // namespace

// Call it once: an AdEventList keeps duplicates, so a second call would log every event twice.
void HandleTarvikAdsManagerTrackingEvent::Initialize() {
    auto& c = TarvikAdsManagerCallbacks::Get();
    // The braces form one list of pointers, so all the callback lists in it must have the same
    // type. The same holds for the two loops after it.
    for (auto* list : {&c.Banner.OnBannerLoadedFailedEvent, &c.OpenAd.OnOpenAdLoadedFailedEvent,
                       &c.Interstitial.OnInterstitialLoadedFailedEvent, &c.Rewarded.OnRewardedLoadedFailedEvent})
        list->Add(OnAdErrorLoadEvent);
    for (auto* list : {&c.Banner.OnBannerFailedToDisplayEvent, &c.OpenAd.OnOpenAdFailedToDisplayEvent,
                       &c.Interstitial.OnInterstitialFailedToDisplayEvent, &c.Rewarded.OnRewardedFailedToDisplayEvent})
        list->Add(OnAdErrorShowEvent);
    for (auto* list : {&c.Banner.OnBannerClickedEvent, &c.OpenAd.OnOpenAdClickedEvent,
                       &c.Interstitial.OnInterstitialClickedEvent, &c.Rewarded.OnRewardedClickedEvent})
        list->Add(OnAdClickCustomEvent);
    c.Banner.OnBannerPaidEvent.Add(OnBannerAdPaidEvent);
    c.OpenAd.OnOpenAdPaidEvent.Add(OnOpenAdPaidEvent);
    c.Interstitial.OnInterstitialPaidEvent.Add(OnInterstitialAdPaidEvent);
    c.Rewarded.OnRewardedPaidEvent.Add(OnRewardedAdPaidEvent);
    c.Rewarded.OnRewardedCompleteEvent.Add(OnAdRewardCompletionEvent);
}

// The length counts bytes, not characters. With a limit of 100, a message of 120 bytes keeps its
// first 100, and a negative limit turns the cut off.
std::string HandleTarvikAdsManagerTrackingEvent::LimitStringLength(const std::string& message, int limitLength) {
    if (limitLength >= 0 && message.size() > static_cast<size_t>(limitLength))
        return message.substr(0, static_cast<size_t>(limitLength));
    return message;
}

std::string HandleTarvikAdsManagerTrackingEvent::ConverAdFormatToParamValue(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
    // A collapsible banner is reported as a plain banner, so the two cannot be told apart in this
    // parameter.
    case AdFormat::CollasibleBanner:
        return "banner";
    case AdFormat::OpenAd:
        return "open_ad";
    case AdFormat::Native:
        return "native";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::InterstitialReward:
        return "interstitial_rewarded";
    // InterstitialSplash has no case of its own and ends here with an empty text.
    default:
        return "";
    }
}

// The placement parameter carries a fixed code per format here, unlike the other events, which
// send the record's own id. A failed rewarded load is logged under "200" whatever its PlacementID
// says; formats without a case, such as InterstitialReward, fall back to that id.
void HandleTarvikAdsManagerTrackingEvent::OnAdErrorLoadEvent(const AdData& adData) {
    std::string code;
    switch (adData.Format) {
    case AdFormat::Banner:
    case AdFormat::CollasibleBanner:
        code = "100";
        break;
    case AdFormat::OpenAd:
        code = "400";
        break;
    case AdFormat::Interstitial:
        code = "300";
        break;
    case AdFormat::Rewarded:
        code = "200";
        break;
    default:
        code = adData.PlacementID;
    }
    std::string error = LimitStringLength(adData.ErrorReason, 100);
    // PlacementText serves for the unit id as well, since both are optional strings; a missing
    // unit becomes an empty text.
    Log("ad_error_load", {P{"error_reason", error}, P{"ad_unit_id", PlacementText(adData.AdID)}, P{"placement_id", code}});
    engine::Log::Warning("Load Reward error " + code + " " + error);
}

void HandleTarvikAdsManagerTrackingEvent::OnAdErrorShowEvent(const AdData& adData) {
    Log("ad_error_show", {P{"error_reason", LimitStringLength(adData.ErrorReason, 100)},
                          P{"ad_unit_id", PlacementText(adData.AdID)}, P{"placement_id", adData.PlacementID}});
}

void HandleTarvikAdsManagerTrackingEvent::OnAdRewardCompletionEvent(const AdData& adData) {
    Log("ad_reward_completion", {P{"ad_unit_id", PlacementText(adData.AdID)}, P{"placement_id", adData.PlacementID}});
}

void HandleTarvikAdsManagerTrackingEvent::OnAdClickCustomEvent(const AdData& adData) {
    Log("ad_click_custom", {P{"ad_unit_id", PlacementText(adData.AdID)}, P{"placement_id", adData.PlacementID},
                            P{"ad_format", ConverAdFormatToParamValue(adData.Format)}});
}

void HandleTarvikAdsManagerTrackingEvent::OnBannerAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, "paid_ad_banner");
}
void HandleTarvikAdsManagerTrackingEvent::OnOpenAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, "paid_ad_open_ads");
}
void HandleTarvikAdsManagerTrackingEvent::OnNativeAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, "paid_ad_native");
}

void HandleTarvikAdsManagerTrackingEvent::OnInterstitialAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, "paid_ad_interstitial");
    CountMilestone(InterAdClosedTotal, "Camp_InterClose_", "InterClose");
}

void HandleTarvikAdsManagerTrackingEvent::OnRewardedAdPaidEvent(const AdData& adData) {
    LogAdPaidEvent(adData, "paid_ad_rewarded");
    CountMilestone(RewardAdClosedTotal, "Camp_RewardedComplete_", "RewardedComplete");
}

// Advances a stored counter and logs its new value, with an extra event at the early milestones.
// The key must stay stable, because the count continues from whatever is stored under it.
void HandleTarvikAdsManagerTrackingEvent::CountMilestone(const char* key, const std::string& campPrefix,
                                                         const std::string& eventName) {
    IAdsHost* host = TarvikAdsManager::Host();
    engine::ISettingsStore* store = host != nullptr ? host->Settings() : nullptr;
    // Without a store there is no count to report, so the plain event is left out too.
    if (store == nullptr)
        return;
    // A missing key reads as 0, so the first call stores and reports 1.
    int count = store->GetInt(key, 0) + 1;
    store->SetInt(key, count);
    // Saved before the events go out, so the new count is already handed to storage when it is
    // reported.
    store->Save();
    // Holds at 5, 10, 15 and 20. The tenth interstitial payment logs "Camp_InterClose_10" and then
    // "InterClose" with count 10; the 25th logs only the latter.
    if (count <= 20 && count % 5 == 0)
        Log(campPrefix + std::to_string(count), {});
    Log(eventName, {P{"count", std::to_string(count)}});
}

// Works on its own copy of the record, so the default filled in below does not reach the caller's
// data.
void HandleTarvikAdsManagerTrackingEvent::LogAdPaidEvent(AdData adData, const std::string& name) {
    if (adData.RevenueBoosterCheck.empty())
        adData.RevenueBoosterCheck = "false";
    Log(name, {P{"placement_id", adData.PlacementID},
               P{"ad_unit_id", PlacementText(adData.AdID)},
               P{"precision_type", adData.PrecisionType},
               P{"revenue_micros", adData.RevenueMicros},
               P{"ad_source_id", adData.AdSourceID},
               P{"ad_source_name", adData.AdSourceName},
               P{"loading_time", adData.LoadTime},
               P{"revenue_init", adData.RevenueInitMicros},
               P{"revenue_source", adData.RevenueSource},
               P{"sdk_type", adData.SdkType},
               P{"revenue_booster_check", std::string("false")}});
    LogRevenuePaidEventToFirebase(adData);
}

void HandleTarvikAdsManagerTrackingEvent::LogRevenuePaidEventToFirebase(const AdData& adData) {
    // A negative amount marks an error and ends the revenue reporting: neither the impression nor
    // the attribution report follows, though the paid event has already been logged. Zero passes
    // as a normal amount.
    if (adData.RevenueMicros < 0.0) {
        char line[256];
        // The output is cut to the buffer, so a very long placement id shortens the line instead
        // of overrunning it.
        std::snprintf(line, sizeof line, "MAX Ad revenue for placement %s returned %g due to an error.",
                      adData.PlacementID.c_str(), adData.RevenueMicros);
        engine::Log::Error(line);
        return;
    }
    // Only records marked "Max" produce an impression. The amount is converted from millionths to
    // whole dollars: 2500 micros become 0.0025 USD.
    if (adData.RevenueSource == "Max")
        Log("ad_impression", {P{"ad_platform", std::string("AppLovin")}, P{"ad_source", adData.AdSourceName},
                              P{"ad_unit_name", adData.AdSourceID}, P{"ad_format", std::string(AdFormatName(adData.Format))},
                              P{"value", adData.RevenueMicros / 1000000.0}, P{"currency", std::string("USD")}});
    // The closure owns a copy because it may run after this call has returned, when the referenced
    // record may no longer exist.
    AdData copy = adData;
    ThreadDispatcher::ExecuteOnMainThread([copy] { LogRevenuePaidEventToAppsFlyer(copy); });
}

void HandleTarvikAdsManagerTrackingEvent::LogRevenuePaidEventToAppsFlyer(const AdData& adData) {
    // Looked up again rather than captured, since the host may have gone between queuing and
    // running.
    IAdsHost* host = TarvikAdsManager::Host();
    if (host == nullptr)
        return;
    std::map<std::string, std::string> data{{"ad_unit_id", adData.PlacementID}, {"precision_type", adData.PrecisionType}};
    // The source picks the flag passed to the host as well as the scale of the amount; for "Max",
    // 1500000 micros are sent as 1.5.
    if (adData.RevenueSource == "Max")
        host->TrackRevenue(true, adData.RevenueMicros / 1000000.0, "USD", data);
    else
        host->TrackRevenue(false, adData.RevenueMicros, "USD", data);
}

} // namespace game
