/*
 * Runs one interstitial slot from load to close, with a network subclass supplying the real ad. A
 * load request fills the record and starts the network load, whose result returns through the
 * loaded or failed handler. A show request passes the time-gap check, then shows a ready ad or
 * loads one and polls for it in a coroutine. The caller's callback waits in the record until
 * TriggerOnAdClosedEvent hands it over, and isShowingInter turns away further requests meanwhile.
 */
#include "game/ads/AbstractInterstitial.h"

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
// In seconds, like AdClock: how long a load or a loaded ad counts as current.
constexpr double ONE_HOUR = 3600.0;
constexpr float WAIT_STEP = 0.05f;

InterstitialSettingData Settings() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    return manager != nullptr ? manager->InterstitialSetting() : InterstitialSettingData{};
}

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}
} // namespace

// Sums frame time since the last show; ShowNetworkInterstitial sets it back to zero.
void AbstractInterstitial::Update() { interShownTimeCD += GetRuntime().GetTime().DeltaTime(); }

void AbstractInterstitial::PreloadInterstitial() {
    ResetRecord();
    LoadInterstitial(std::nullopt);
}

void AbstractInterstitial::LoadInterstitial(const PlacementId& placementID) {
    // An absent and an empty placement both become the fallback name. The name is recorded even if
    // the load is then skipped below.
    std::string id = placementID && !placementID->empty() ? *placementID : PlacementIDs::INTERSTITIAL_FALLBACK;
    engine::Log::Info("Request_Load_Interstitial_" + id);
    AdData& data = interstitialAdData.Data;
    data.PlacementID = id;
    PlacementId unit = NetworkFactory::GetNetWorkAdID(id);
    if (!unit)
        unit = NetworkFactory::GetInterstitialID();
    // An ad held for another unit is no use for this one, so a changed unit marks the slot
    // NotLoaded and forces a fresh load.
    if (unit && !unit->empty() && unit != data.AdID) {
        data.AdID = unit;
        interstitialAdData.Status = AdStatus::NotLoaded;
    }
    // Loading, loaded and waiting-to-retry slots all block a second load until they expire.
    // Requested at 100 s, the slot expires at 3700 s: a call at 500 s returns here, one at 3700 s
    // loads again.
    if (interstitialAdData.Status != AdStatus::NotLoaded && AdClock::Now() < data.ExpiredTime) {
        engine::Log::Info("InterstitialAd_" + id + "_Is_Already_In_Load_Process");
        return;
    }
    LoadNetworkInterstitial();
}

void AbstractInterstitial::LoadNetworkInterstitial() {
    AdData& data = interstitialAdData.Data;
    data.RequestTime = AdClock::Now();
    // A provisional expiry, so that a load which never reports stops blocking new ones after an
    // hour.
    data.ExpiredTime = data.RequestTime + ONE_HOUR;
    interstitialAdData.Status = AdStatus::IsLoading;
    if (!data.HasAdID())
        data.AdID = NetworkFactory::GetInterstitialID();
}

bool AbstractInterstitial::IsInterstitialReadyToShow(const PlacementId& placementID) {
    PlacementId unit = placementID ? NetworkFactory::GetNetWorkAdID(placementID) : NetworkFactory::GetInterstitialID();
    // The placement matters just for filling in a missing ad unit; readiness itself is the
    // network's answer for the slot.
    if (!interstitialAdData.Data.HasAdID())
        interstitialAdData.Data.AdID = unit;
    return IsInterstitialFromNetworkReady();
}

bool AbstractInterstitial::HasEnoughTimePassedSinceLastInter() const {
    return interShownTimeCD >= static_cast<float>(AdsRemoteConfigManager::TIME_BETWEEN_INTER_SEC());
}

void AbstractInterstitial::ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed) {
    engine::Log::Info("Request_Show_Interstitial_" + PlacementText(placementID));
    // A refused request is answered through its own argument, leaving the stored callback of the
    // request in progress untouched.
    if (isShowingInter || !HasEnoughTimePassedSinceLastInter()) {
        if (onAdClosed)
            onAdClosed();
        return;
    }
    isShowingInter = true;
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    // Offline, an ad that is already loaded can still be shown, but without the loading overlay;
    // if none is ready, a load is started and the caller is answered without waiting.
    bool online = manager != nullptr && manager->CanConnectToInternet();
    if (online)
        manager->ToggleLoading(true);
    if (placementID)
        interstitialAdData.Data.PlacementID = *placementID;
    // Stored before the branches below, because they all answer the caller through
    // TriggerOnAdClosedEvent.
    interstitialAdData.OnAdClosedCallBack = std::move(onAdClosed);
    if (interstitialAdData.Status == AdStatus::Showed) {
        // Cleared before the callback runs, so a new request made inside it is not refused by this
        // flag.
        isShowingInter = false;
        TriggerOnAdClosedEvent();
        return;
    }
    if (IsInterstitialReadyToShow(std::nullopt)) {
        ShowNetworkInterstitial();
        return;
    }
    LoadInterstitial(placementID);
    if (online) {
        StartCoroutine(WaitToShow());
    } else {
        isShowingInter = false;
        TriggerOnAdClosedEvent();
    }
}

engine::Coroutine AbstractInterstitial::WaitToShow() {
    float wait = Settings().WaitForLoadingAdIfNotReady ? static_cast<float>(AdsRemoteConfigManager::AD_LOAD_TIME_OUT())
                                                       : 0.5f;
    engine::Log::Info("Interstitial_is_not_Ready, Wait Loading For " + OneDecimal(wait) + "Seconds");
    // The budget drops by 0.05 per poll, however long the frame really took, so slow frames
    // stretch the wait. A time-out of 0 still allows one poll.
    while (wait >= 0.0f && !IsInterstitialReadyToShow(std::nullopt)) {
        co_await engine::WaitForSecondsRealtime(WAIT_STEP);
        wait -= WAIT_STEP;
    }
    // The loop ends on either readiness or time-out; asking again tells which, and an ad that
    // arrived during the last step is still shown.
    if (IsInterstitialReadyToShow(std::nullopt)) {
        ShowNetworkInterstitial();
    } else {
        isShowingInter = false;
        TriggerOnAdClosedEvent();
    }
}

void AbstractInterstitial::ShowNetworkInterstitial() {
    // The gap to the next interstitial is counted from this call, not from the network's display
    // report or the closing.
    interShownTimeCD = 0.0f;
    interstitialAdData.Status = AdStatus::Showed;
}

void AbstractInterstitial::TriggerOnAdClosedEvent() {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ToggleLoading(false);
    // Moved out before the call so that it runs once, and so that a callback which requests
    // another interstitial can store its own without it being wiped afterwards. The explicit null
    // is needed because a moved-from std::function has an unspecified state.
    auto callback = std::move(interstitialAdData.OnAdClosedCallBack);
    interstitialAdData.OnAdClosedCallBack = nullptr;
    if (callback)
        callback();
}

void AbstractInterstitial::OnAdLoadedSuccessed() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialLoadedEvent.Raise(interstitialAdData.Data);
    AdData& data = interstitialAdData.Data;
    interstitialAdData.Status = AdStatus::Loaded;
    interstitialAdData.LoadRetryAttempts = 0;
    // The hour starts anew at the load: requested at 100 s and loaded at 104 s, the expiry moves
    // from 3700 s to 3704 s and the load time is 4000 ms.
    data.ExpiredTime = AdClock::Now() + ONE_HOUR;
    data.LoadTime = (AdClock::Now() - data.RequestTime) * 1000.0;
    engine::Log::Info("Interstitial_Ad_Loaded_" + data.PlacementID + "_Successed_Load_Time_" +
                      std::to_string(static_cast<long long>(data.LoadTime)));
}

void AbstractInterstitial::OnAdLoadedFail() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialLoadedFailedEvent.Raise(interstitialAdData.Data);
    InterstitialSettingData settings = Settings();
    if (settings.ReloadIfLoadedFail) {
        // This status keeps LoadInterstitial from starting a parallel load for the same unit while
        // the retry is pending.
        interstitialAdData.Status = AdStatus::WaitedToBeloaded;
        ++interstitialAdData.LoadRetryAttempts;
        float t = RetryDelaySeconds(settings.LoadFailedRetryAttempts, interstitialAdData.LoadRetryAttempts);
        StartCoroutine(RetryLoad(t));
        engine::Log::Error("InterstitialAD_" + interstitialAdData.Data.PlacementID + "_Loaded_ Failed. Retry_after_" +
                           OneDecimal(t) + "_Second");
    } else {
        // Without automatic retries the slot is free again, so the next LoadInterstitial goes
        // straight to the network.
        interstitialAdData.Status = AdStatus::NotLoaded;
        interstitialAdData.LoadRetryAttempts = 0;
    }
}

engine::Coroutine AbstractInterstitial::RetryLoad(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Goes to the network load directly, since LoadInterstitial would stop at the waiting status.
    LoadNetworkInterstitial();
}

void AbstractInterstitial::OnAdOpenedSuccessed() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialDisplayedEvent.Raise(interstitialAdData.Data);
    // The caller hears back as the ad goes on screen, not when it is dismissed.
    TriggerOnAdClosedEvent();
}

void AbstractInterstitial::OnAdOpenedFail() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialFailedToDisplayEvent.Raise(interstitialAdData.Data);
    TriggerOnAdClosedEvent();
    ResetRecord();
    // The replacement is loaded for the same placement, whatever ReloadAfterShow says.
    LoadInterstitial(interstitialAdData.Data.PlacementID);
    isShowingInter = false;
}

void AbstractInterstitial::OnAdClicked() {
    engine::Log::Error("On_Interstitial_Ad_Clicked" + interstitialAdData.Data.PlacementID);
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialClickedEvent.Raise(interstitialAdData.Data);
}

void AbstractInterstitial::OnAdPaid() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialPaidEvent.Raise(interstitialAdData.Data);
}

void AbstractInterstitial::OnAdClosed() {
    TarvikAdsManagerCallbacks::Get().Interstitial.OnInterstitialClosedEvent.Raise(interstitialAdData.Data);
    // After a display report the callback is already gone and this just turns the overlay off; it
    // answers the caller if the ad closes without such a report.
    TriggerOnAdClosedEvent();
    ResetRecord();
    // With this setting off the slot stays empty, and the next ShowInterstitial has to load and
    // wait.
    if (Settings().ReloadAfterShow)
        LoadInterstitial(std::nullopt);
    isShowingInter = false;
}

} // namespace game
