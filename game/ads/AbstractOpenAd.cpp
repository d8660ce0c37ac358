/*
 * Runs the single app-open slot through load, show and close, with Status deciding which requests
 * go through. LoadOpenAd picks the ad unit and LoadNetworkOpenAd marks the slot as loading; the
 * network's handlers then mark it loaded or schedule a retry. ShowOpenAd queues callbacks in the
 * slot's record, and Finish runs them when the ad closes, fails to open or was not ready. After a
 * show the whole record is replaced, so callbacks have to run before that.
 */
#include "game/ads/AbstractOpenAd.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/NetworkFactory.h"
#include "game/ads/PlacementIDs.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"

namespace game {

namespace {
// In seconds, the unit AdClock::Now is used in here: 4 * 3600 = 14400.
constexpr double FOUR_HOURS = 4.0 * 3600.0;

// Falls back to default settings when there is no manager, so the network handlers can call it
// without a check of their own.
OpenAdSettingData Settings() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    return manager != nullptr ? manager->OpenAdSetting() : OpenAdSettingData{};
}

// For log text only: 8 becomes "8.0", where std::to_string would give "8.000000". snprintf cuts
// the text to fit the buffer, terminator included.
std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}
} // namespace

void AbstractOpenAd::Update() { openAdCountTime += GetRuntime().GetTime().DeltaTime(); }

void AbstractOpenAd::OnApplicationPause(bool paused) { CheckResumeAd(paused); }

void AbstractOpenAd::CheckResumeAd(bool isPaused) {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    // An interstitial or rewarded ad on screen ends the check, so coming back from one of those
    // does not put an app-open ad on top of it.
    if (manager == nullptr || !manager->IsItitialized() || manager->IsShowingInterstitial() ||
        manager->IsShowingRewarded())
        return;
    OpenAdSettingData settings = manager->OpenAdSetting();
    PlacementId placement = settings.PlacementIdSplashResume;
    if (!AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placement) || isPaused || !settings.ShowAdResume ||
        openAdCountTime < settings.TimeIntervalBetweenAds)
        return;
    if (placement->empty() && !NetworkFactory::GetNetWorkAdID(placement)) {
        openAdData.Data.AdID = NetworkFactory::GetOpenAdID();
        placement = "NotSet";
    }
    ShowOpenAd(placement, nullptr);
}

void AbstractOpenAd::PreloadOpenAd() {
    openAdData.Data.AdID = NetworkFactory::GetOpenAdID();
    openAdData.Data.PlacementID = Settings().PlacementIdSplashResume;
    LoadOpenAd(std::nullopt);
}

// A null or empty placement uses the fallback placement. The unit is looked up for that placement
// first and the general app-open unit is taken only if there is none.
void AbstractOpenAd::LoadOpenAd(const PlacementId& placementID) {
    std::string id = placementID && !placementID->empty() ? *placementID : PlacementIDs::OPEN_AD_FALLBACK;
    engine::Log::Info("Request Load OpenAd " + id);
    AdData& data = openAdData.Data;
    data.PlacementID = id;
    PlacementId unit = NetworkFactory::GetNetWorkAdID(id);
    if (!unit)
        unit = NetworkFactory::GetOpenAdID();
    // A different unit makes the slot's current state meaningless, so it goes back to NotLoaded
    // and passes the check below. An empty unit is ignored and the old one stays.
    if (unit && !unit->empty() && unit != data.AdID) {
        data.AdID = unit;
        openAdData.Status = AdStatus::NotLoaded;
    }
    // Loading, loaded, on screen and waiting for a retry all block a second load, but only until
    // ExpiredTime. An ad that loaded at 1000 s blocks until 15400 s; from then on a new load
    // starts over it.
    if (openAdData.Status != AdStatus::NotLoaded && AdClock::Now() < data.ExpiredTime) {
        engine::Log::Info("OpenAd_" + id + "_Is_Already_In_Load_Process");
        return;
    }
    LoadNetworkOpenAd();
}

// Keeps the slot's records and sends no request itself; an override needs this bookkeeping because
// LoadOpenAd and the handlers rely on it.
void AbstractOpenAd::LoadNetworkOpenAd() {
    AdData& data = openAdData.Data;
    openAdData.Status = AdStatus::IsLoading;
    data.RequestTime = AdClock::Now();
    // A provisional expiry counted from the request, so that LoadOpenAd turns away repeats while
    // this one is in flight. OnOpenAdLoaded replaces it with one counted from the load.
    data.ExpiredTime = data.RequestTime + FOUR_HOURS;
    engine::Log::Info("Start Load Open Ad " + data.PlacementID);
    if (!data.HasAdID())
        data.AdID = NetworkFactory::GetOpenAdID();
}

// Fills in a missing unit before asking the network. The answer is the network's alone; Status and
// ExpiredTime are not consulted.
bool AbstractOpenAd::IsOpenAdReadyToShow() {
    if (!openAdData.Data.HasAdID())
        openAdData.Data.AdID = NetworkFactory::GetOpenAdID();
    return IsOpenAdFromNetworkReady();
}

void AbstractOpenAd::ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed) {
    std::string id = PlacementText(placementID);
    engine::Log::Info("Request Show OpenAd " + id);
    if (placementID)
        openAdData.Data.PlacementID = *placementID;
    // Queued before the state is looked at, so the callback is in the list whichever way the
    // request ends below.
    if (onAdClosed)
        openAdData.OnAdClosedCallback.push_back(std::move(onAdClosed));
    if (openAdData.Status == AdStatus::Showed)
        return; // the callback runs when the ad on screen closes
    if (IsOpenAdReadyToShow()) {
        TarvikAdsManager* manager = TarvikAdsManager::Instance();
        if (manager != nullptr && manager->IsBannerOn()) {
            manager->HideBanner();
            // Restores the banner through the same list, after the callbacks already queued. The
            // manager is looked up again when it runs, because it may be gone by the time the ad
            // closes.
            openAdData.OnAdClosedCallback.push_back([] {
                if (TarvikAdsManager* m = TarvikAdsManager::Instance())
                    m->ShowBanner(std::nullopt, false, BannerSize::Adaptive, BannerPosition::Bottom);
            });
        }
        ShowNetworkOpenAd();
        return;
    }
    engine::Log::Error("OpenAd_" + id + "_Is_Not_Ready_To_Show");
    // Answers the queued callbacks right away, so the caller is not left waiting for an ad that
    // will not come.
    Finish();
}

void AbstractOpenAd::ShowNetworkOpenAd() {
    openAdData.Status = AdStatus::Showed;
    engine::Log::Info("Start Show Open Ad " + openAdData.Data.PlacementID);
}

// The list is moved to a local first: a callback that asks for another show appends to the member,
// which would otherwise invalidate the loop over it.
void AbstractOpenAd::Finish() {
    auto callbacks = std::move(openAdData.OnAdClosedCallback);
    openAdData.OnAdClosedCallback.clear();
    for (auto& callback : callbacks)
        callback();
}

void AbstractOpenAd::OnOpenAdLoaded() {
    // Raised before the record is updated, so the data handed over does not yet carry the new
    // LoadTime and ExpiredTime.
    TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdLoadedEvent.Raise(openAdData.Data);
    AdData& data = openAdData.Data;
    openAdData.Status = AdStatus::Loaded;
    openAdData.LoadedRetryAttempts = 0;
    // Seconds to milliseconds: requested at 1000 and loaded at 1003 gives 3000, and the ad expires
    // at 15403.
    data.LoadTime = (AdClock::Now() - data.RequestTime) * 1000.0;
    data.ExpiredTime = AdClock::Now() + FOUR_HOURS;
    engine::Log::Info("Open Ad Loaded " + data.PlacementID + " Successed_Load_Time_" +
                      std::to_string(static_cast<long long>(data.LoadTime)));
}

void AbstractOpenAd::OnOpenAdLoadedFailed() {
    TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdLoadedFailedEvent.Raise(openAdData.Data);
    OpenAdSettingData settings = Settings();
    if (settings.ReloadIfLoadedFail) {
        openAdData.Status = AdStatus::WaitedToBeloaded;
        // Counted before the delay is worked out, so the first failure asks for the delay of
        // attempt 1. A successful load sets the count back to 0.
        ++openAdData.LoadedRetryAttempts;
        float t = RetryDelaySeconds(settings.LoadFailedRetryAttempts, openAdData.LoadedRetryAttempts);
        StartCoroutine(RetryLoad(t));
        engine::Log::Error("Open Ad Loaded " + openAdData.Data.PlacementID + " Failed. Retry after" + OneDecimal(t) +
                           "Second");
    } else {
        // NotLoaded lets the next LoadOpenAd through at once, since no retry is pending that would
        // do the work.
        openAdData.Status = AdStatus::NotLoaded;
        openAdData.LoadedRetryAttempts = 0;
        engine::Log::Error("Open Ad Loaded " + openAdData.Data.PlacementID + " Failed. Top Loading Ads");
    }
}

engine::Coroutine AbstractOpenAd::RetryLoad(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Skips LoadOpenAd on purpose: the slot is still marked as waiting for its retry, and the
    // check there would turn the load away until ExpiredTime.
    LoadNetworkOpenAd();
}

void AbstractOpenAd::OnAdOpened() { TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdDisplayedEvent.Raise(openAdData.Data); }
void AbstractOpenAd::OnAdClicked() { TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdClickedEvent.Raise(openAdData.Data); }
void AbstractOpenAd::OnAdPaid() { TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdPaidEvent.Raise(openAdData.Data); }

void AbstractOpenAd::OnAdOpenedFail() {
    TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdFailedToDisplayEvent.Raise(openAdData.Data);
    // Has to come before the record is replaced, because the callbacks live in it and the fresh
    // one has an empty list.
    Finish();
    openAdData = OpenAdData{};
    if (Settings().ReloadAfterShow)
        LoadOpenAd(openAdData.Data.PlacementID);
}

void AbstractOpenAd::OnAdClosed() {
    TarvikAdsManagerCallbacks::Get().OpenAd.OnOpenAdClosedEvent.Raise(openAdData.Data);
    Finish();
    // Also ends the Showed state, so IsShowingOpenAd turns false and a new load is accepted.
    openAdData = OpenAdData{};
    if (Settings().ReloadAfterShow)
        LoadOpenAd(openAdData.Data.PlacementID);
}

} // namespace game
