/*
 * Hands the calls of the ads layer to the component of the matching format and holds no ad rules
 * of its own. Commands look their component up through Need, which logs when it is missing, while
 * the state queries below the consent part read the reference directly and answer false in
 * silence. A show request whose component is missing still answers its callback, so the caller's
 * flow goes on without an ad. InitCompleted is not checked here, so the order of start-up and
 * requests is up to the callers and the components.
 */
#include "game/ads/AbstractNetworkAdsManager.h"

#include "engine/log/Log.h"
#include "game/ads/AbstractBanner.h"
#include "game/ads/AbstractInterstitial.h"
#include "game/ads/AbstractOpenAd.h"
#include "game/ads/AbstractPolicyFlow.h"
#include "game/ads/AbstractRewarded.h"

namespace game {

namespace {
// Resolves a reference and logs an error when it yields null; the null is still returned, so
// callers have to test the result. The message is built only in that case, and `what` must be a
// valid string because it is appended to a std::string.
template <class T>
T* Need(const engine::Ref<T>& ref, const char* what) {
    T* component = ref.Get();
    if (component == nullptr)
        engine::Log::Error(std::string("AdsNetwork: the network manager has no ") + what + " component");
    return component;
}
} // namespace

void AbstractNetworkAdsManager::ShowConsentForm(std::function<void(bool)> onShown) {
    if (auto* flow = Need(adComponents.privacyFlow, "consent"))
        flow->ShowConsentForm(std::move(onShown));
}
// A missing consent component reads as "outside the consent area", the same answer as a real no;
// only the error line tells the two apart.
bool AbstractNetworkAdsManager::IsUserInGDPRGeography() {
    auto* flow = Need(adComponents.privacyFlow, "consent");
    return flow != nullptr && flow->IsUserInGDPRGeography();
}
void AbstractNetworkAdsManager::ResetConsentFormValue() {
    if (auto* flow = Need(adComponents.privacyFlow, "consent"))
        flow->ResetForm();
}

void AbstractNetworkAdsManager::ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size,
                                           BannerPosition position) {
    if (auto* banner = Need(adComponents.bannerAd, "banner"))
        banner->ShowBanner(placementID, isCollapsible, size, position);
}
void AbstractNetworkAdsManager::HideBanner() {
    if (auto* banner = Need(adComponents.bannerAd, "banner"))
        banner->HideBanner();
}
// Uses Get() rather than Need, so asking for the state never writes an error line, however often
// it is asked. The short-circuit keeps a null banner from being read.
bool AbstractNetworkAdsManager::IsBannerOn() const {
    auto* banner = adComponents.bannerAd.Get();
    return banner != nullptr && banner->isBannerOpened;
}
void AbstractNetworkAdsManager::ToggleAutoRefreshBanner(bool isOn) {
    if (auto* banner = Need(adComponents.bannerAd, "banner"))
        banner->ToggleAutoRefreshBanner(isOn);
}
void AbstractNetworkAdsManager::ManualRefreshBanner() {
    if (auto* banner = Need(adComponents.bannerAd, "banner"))
        banner->ManualRefreshBanner();
}

void AbstractNetworkAdsManager::PreloadOpenAd() {
    if (auto* open = Need(adComponents.openAd, "app-open"))
        open->PreloadOpenAd();
}
void AbstractNetworkAdsManager::LoadOpenAd(const PlacementId& placementID) {
    if (auto* open = Need(adComponents.openAd, "app-open"))
        open->LoadOpenAd(placementID);
}
// The callback is moved only in the branch that has a component, so the other branch still owns it
// and can call it. An empty std::function must be tested first, since calling one throws.
void AbstractNetworkAdsManager::ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed) {
    if (auto* open = Need(adComponents.openAd, "app-open"))
        open->ShowOpenAd(placementID, std::move(onAdClosed));
    else if (onAdClosed)
        onAdClosed();
}
// The placement is ignored because the app-open component keeps a single slot, which serves
// whichever placement asks.
bool AbstractNetworkAdsManager::IsOpenAdAvailable(const PlacementId&) const {
    auto* open = adComponents.openAd.Get();
    return open != nullptr && open->IsOpenAdReadyToShow();
}
bool AbstractNetworkAdsManager::IsShowingOpenAd() const {
    auto* open = adComponents.openAd.Get();
    return open != nullptr && open->IsShowingOpenAd();
}

void AbstractNetworkAdsManager::PreloadInterstitial() {
    if (auto* inter = Need(adComponents.interstitialAd, "interstitial"))
        inter->PreloadInterstitial();
}
void AbstractNetworkAdsManager::LoadInterstitial(const PlacementId& placementID) {
    if (auto* inter = Need(adComponents.interstitialAd, "interstitial"))
        inter->LoadInterstitial(placementID);
}
// Without a component the callback runs before this call returns, so callers must be ready for it
// to fire synchronously.
void AbstractNetworkAdsManager::ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed) {
    if (auto* inter = Need(adComponents.interstitialAd, "interstitial"))
        inter->ShowInterstitial(placementID, std::move(onAdClosed));
    else if (onAdClosed)
        onAdClosed();
}
bool AbstractNetworkAdsManager::CanShowInterstitial(const PlacementId& placementID) const {
    auto* inter = adComponents.interstitialAd.Get();
    return inter != nullptr && inter->IsInterstitialReadyToShow(placementID);
}
// False also covers a missing component: it then reads as "too early", which keeps a caller that
// checks the gap from asking for a show.
bool AbstractNetworkAdsManager::HasEnoughTimePassedSinceLastInter() const {
    auto* inter = adComponents.interstitialAd.Get();
    return inter != nullptr && inter->HasEnoughTimePassedSinceLastInter();
}
// Sets the gap counter to 0, so the minimum gap is counted again from this moment even though no
// interstitial was shown.
void AbstractNetworkAdsManager::ResetTimeBetweenInterCountDown() {
    if (auto* inter = Need(adComponents.interstitialAd, "interstitial"))
        inter->ResetTimeBetweenInterCountDown();
}
bool AbstractNetworkAdsManager::IsShowingInterstitial() const {
    auto* inter = adComponents.interstitialAd.Get();
    return inter != nullptr && inter->IsShowingInter();
}

void AbstractNetworkAdsManager::PreloadRewardedAd() {
    if (auto* rewarded = Need(adComponents.rewardedAd, "rewarded"))
        rewarded->PreloadRewardedAds();
}
void AbstractNetworkAdsManager::LoadRewarded(const PlacementId& placementID) {
    if (auto* rewarded = Need(adComponents.rewardedAd, "rewarded"))
        rewarded->LoadReward(placementID);
}
// A missing component reports false, meaning no reward was earned, so a caller that grants on true
// gives nothing away.
void AbstractNetworkAdsManager::ShowRewarded(const PlacementId& placementID, std::function<void(bool)> rewardCallback) {
    if (auto* rewarded = Need(adComponents.rewardedAd, "rewarded"))
        rewarded->ShowRewarded(placementID, std::move(rewardCallback));
    else if (rewardCallback)
        rewardCallback(false);
}
// Unlike the app-open query, the placement matters here: it selects the ad unit whose cached ads
// are searched.
bool AbstractNetworkAdsManager::CanShowRewardedAd(const PlacementId& placementID) const {
    auto* rewarded = adComponents.rewardedAd.Get();
    return rewarded != nullptr && rewarded->IsRewardedReadyToShow(placementID);
}
bool AbstractNetworkAdsManager::IsShowingRewarded() const {
    auto* rewarded = adComponents.rewardedAd.Get();
    return rewarded != nullptr && rewarded->IsShowingRewarded();
}

} // namespace game
