#pragma once
// Between the ads manager and one mediation network: owns one component per format and
// forwards each request to the right one, so the formats' rules stay free of the network.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/AdTypes.h"

namespace game {

class AbstractPolicyFlow;
class AbstractBanner;
class AbstractOpenAd;
class AbstractInterstitial;
class AbstractRewarded;
class MaxRewardedInterstitial;

/// The format components, set on the network manager's template (one of each).
struct ComponentData {
    engine::Ref<AbstractPolicyFlow> privacyFlow;
    engine::Ref<AbstractBanner> bannerAd;
    engine::Ref<AbstractOpenAd> openAd;
    engine::Ref<AbstractInterstitial> interstitialAd;
    engine::Ref<AbstractRewarded> rewardedAd;
    engine::Ref<MaxRewardedInterstitial> rewardedInterstitialAd;
};

/// Each forwarding operation is exactly one call on a format component; a missing component
/// answers false / does nothing (and calls the callback with "no ad") with one error line.
/// InitCompleted is set once the network reports itself started (OnInitializeCompleted, main
/// thread).
class AbstractNetworkAdsManager : public engine::Component {
public:
    ComponentData adComponents;
    bool InitCompleted = false;
    bool IsInitialized() const { return InitCompleted; }

    virtual void Initialize() = 0;
    virtual void OpenDebuggerMenu() = 0;

    void ShowConsentForm(std::function<void(bool)> onShown);
    bool IsUserInGDPRGeography();
    void ResetConsentFormValue();

    void ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    void HideBanner();
    bool IsBannerOn() const;
    void ToggleAutoRefreshBanner(bool isOn);
    void ManualRefreshBanner();

    void PreloadOpenAd();
    void LoadOpenAd(const PlacementId& placementID);
    void ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed);
    bool IsOpenAdAvailable(const PlacementId& placementID) const;
    bool IsShowingOpenAd() const;

    void PreloadInterstitial();
    void LoadInterstitial(const PlacementId& placementID);
    void ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed);
    bool CanShowInterstitial(const PlacementId& placementID) const;
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterCountDown();
    bool IsShowingInterstitial() const;

    void PreloadRewardedAd();
    void LoadRewarded(const PlacementId& placementID);
    void ShowRewarded(const PlacementId& placementID, std::function<void(bool)> rewardCallback);
    bool CanShowRewardedAd(const PlacementId& placementID) const;
    bool IsShowingRewarded() const;

    void OnInitializeCompleted() { InitCompleted = true; }
};

} // namespace game
