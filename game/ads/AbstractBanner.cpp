/*
 * Keeps the record of one banner and the game's wish to see it, while a network subclass does the
 * real loading, showing and hiding through the virtual methods. ShowBanner either stores new
 * parameters and loads, or reveals the banner already held. The network's reports come back
 * through the On... handlers, which update the record, apply the wish and raise the matching event
 * for listeners. A failed load may schedule another through a coroutine.
 */
#include "game/ads/AbstractBanner.h"

#include "engine/log/Log.h"
#include "game/ads/NetworkFactory.h"
#include "game/ads/PlacementIDs.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"

namespace game {

namespace {
// Without a manager the default settings apply, so the handlers can still run.
BannerSettingData Settings() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    return manager != nullptr ? manager->BannerSetting() : BannerSettingData{};
}
} // namespace

bool AbstractBanner::CheckIfCanShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size,
                                          BannerPosition position) {
    // Placements are compared by their ad unit, not by name: two placements mapped to the same
    // unit count as the same banner. The network's own CanShowBanner must agree as well.
    return bannerAdData.Data.AdID == NetworkFactory::GetNetWorkAdID(placementID) &&
           bannerAdData.IsCollapsible == isCollapsible && bannerAdData.Size == size &&
           bannerAdData.Position == position && CanShowBanner();
}

void AbstractBanner::ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size,
                                BannerPosition position) {
    isBannerOpened = true;
    isCollapsibleOpened = isCollapsible;
    // A request without a placement, once an ad unit is known, skips the comparison and shows the
    // existing banner whatever size or position was passed.
    if (placementID || !bannerAdData.Data.HasAdID()) {
        if (!CheckIfCanShowBanner(placementID, isCollapsible, size, position)) {
            // The load takes no arguments, so the request has to be in the record first; the next
            // ShowBanner is compared with these values too.
            bannerAdData.Data.PlacementID = PlacementText(placementID);
            bannerAdData.Data.AdID = NetworkFactory::GetNetWorkAdID(placementID);
            bannerAdData.Size = size;
            bannerAdData.Position = position;
            bannerAdData.IsCollapsible = isCollapsible;
            LoadNetworkBanner();
            return;
        }
        if (bannerAdData.BannerStatus == AdStatus::Showed)
            return;
    }
    ShowNetworkBanner();
}

void AbstractBanner::HideBanner() {
    // The wish is cleared even when there is no ad unit to hide, so a load still running ends
    // hidden when OnBannerLoaded reads it.
    isBannerOpened = false;
    if (bannerAdData.Data.HasAdID())
        HideNetworkBanner();
}

float AbstractBanner::GetReloadTimeInterval(int retryAttempt) const {
    return RetryDelaySeconds(Settings().LoadFailedRetryAttempts, retryAttempt);
}

void AbstractBanner::LoadNetworkBanner() {
    // Zero means "not timed yet"; OnBannerLoaded tests for it.
    bannerAdData.Data.LoadTime = 0.0;
    bannerAdData.BannerStatus = AdStatus::Showed;
    bannerAdData.Data.RequestTime = AdClock::Now();
}

void AbstractBanner::ShowNetworkBanner() {
    engine::Log::Info("Show Network Banner");
    bannerAdData.BannerStatus = AdStatus::Showed;
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ToggleBannerBackGround(true, bannerAdData.BannerSizeOnScreen, bannerAdData.Position);
}

void AbstractBanner::HideNetworkBanner() {
    // Back to Loaded, not NotLoaded: the banner is kept, and a later ShowBanner with the same
    // parameters gets past the Showed check and reveals it.
    bannerAdData.BannerStatus = AdStatus::Loaded;
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ToggleBannerBackGround(false, {0.0f, 0.0f}, BannerPosition::Bottom);
}

void AbstractBanner::OnBannerLoaded() {
    bannerAdData.BannerStatus = AdStatus::IsLoading;
    bannerAdData.LoadRetryAttempts = 0;
    if (isBannerOpened)
        ShowNetworkBanner();
    else
        HideNetworkBanner();
    // Only the first load report after a request is timed. Requested at 10.0 s and loaded at 11.5
    // s gives 1500 ms, and a refresh at 40 s leaves that value alone.
    if (bannerAdData.Data.LoadTime == 0.0)
        bannerAdData.Data.LoadTime = (AdClock::Now() - bannerAdData.Data.RequestTime) * 1000.0;
    engine::Log::Info("Banner_" + bannerAdData.Data.PlacementID + "_Loaded_Successed_In_" +
                      std::to_string(static_cast<long long>(bannerAdData.Data.LoadTime)));
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerLoadedEvent.Raise(bannerAdData.Data);
}

void AbstractBanner::OnBannerLoadFailed() {
    BannerSettingData settings = Settings();
    if (settings.ReloadIfLoadedFail) {
        bannerAdData.BannerStatus = AdStatus::WaitedToBeloaded;
        // Counted before the delay is worked out, so the first failure asks for the delay of
        // attempt 1. A successful load sets the count back to 0.
        ++bannerAdData.LoadRetryAttempts;
        StartCoroutine(RetryLoad(GetReloadTimeInterval(bannerAdData.LoadRetryAttempts)));
    } else {
        bannerAdData.BannerStatus = AdStatus::NotLoaded;
    }
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerLoadedFailedEvent.Raise(bannerAdData.Data);
}

engine::Coroutine AbstractBanner::RetryLoad(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Loads whatever the record holds when the wait ends, and leaves the show/hide wish untouched.
    LoadNetworkBanner();
}

void AbstractBanner::OnBannerClicked() {
    // The fallback name is written into the record, so later events of this banner carry it as
    // well.
    if (bannerAdData.Data.PlacementID.empty())
        bannerAdData.Data.PlacementID = PlacementIDs::Banner_Common;
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerClickedEvent.Raise(bannerAdData.Data);
}

void AbstractBanner::OnBannerPaid() { TarvikAdsManagerCallbacks::Get().Banner.OnBannerPaidEvent.Raise(bannerAdData.Data); }
// Listeners get "displayed" and "closed" for expanding and collapsing; the show and hide methods
// in this class raise no event.
void AbstractBanner::OnBannerExpanded() {
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerDisplayedEvent.Raise(bannerAdData.Data);
}
void AbstractBanner::OnBannerCollapsed() {
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerClosedEvent.Raise(bannerAdData.Data);
}
void AbstractBanner::OnAdFailedToOpen() {
    TarvikAdsManagerCallbacks::Get().Banner.OnBannerFailedToDisplayEvent.Raise(bannerAdData.Data);
}

} // namespace game
