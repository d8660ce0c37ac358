#pragma once
// The only door between the game and advertising: carries every ads setting, starts the remote
// values and the mediation network, shows the splash ad, preloads, and forwards the game's
// load and show requests to the network after the remote placement switches.

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "game/ads/AdTypes.h"
#include "game/ads/AdsNetworkSetting.h"
#include "game/ads/AdsSettings.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine

namespace game {

class AbstractNetworkAdsManager;
class IAdsHost;

/// A persistent component, one per runtime (a later copy destroys its own object), built from
/// the template "TarvikAdsManager" by Instance() when none is live. Created: becomes the
/// runtime's manager, installs the main-thread dispatcher and makes the hidden banner
/// background. Initialize runs the start sequence once (remote values, network start, splash
/// ad, then preloading). Before it has finished every load and show request is dropped, show
/// requests answer their callback at once and queries answer false. Main thread only.
class TarvikAdsManager : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "TarvikAdsManager";
    static constexpr const char* BANNER_BACKGROUND_TEMPLATE = "BannerBackGroundCanvas";
    static constexpr const char* SESSION_COUNT_KEY = "SESSION_COUNT";
    /// The step of the start sequence's waits, seconds of real time.
    static constexpr float STEP = 0.01f;

    SettingData generalSetting;
    RemoteConfigSettingData remoteConfigSetting;
    SplashOpenSetting splashOpenSetting;
    BannerSettingData bannerSetting;
    OpenAdSettingData openAdSetting;
    InterstitialSettingData interstitialSetting;
    RewardedSettingData rewardedSetting;

    /// The live manager; else one built from the template (null, with an error, without it).
    static TarvikAdsManager* Instance();
    /// The game around the layer (remote values, analytics, revenue, settings store); the boot
    /// sets it before Initialize. Per runtime; not owned.
    static void SetHost(IAdsHost* host);
    static IAdsHost* Host();

    void Awake() override;
    void OnDestroy() override;

    /// Only the first call counts; `onInitializeCompleted(true)` at the end of the start.
    void Initialize(std::function<void(bool)> onInitializeCompleted);
    bool IsItitialized() const { return _isInitialized; }
    bool IsInitializeProgressStarted() const { return _isInitializeProgressStarted; }

    RemoteConfigSettingData& RemoteConfigSetting() { return remoteConfigSetting; }
    BannerSettingData& BannerSetting() { return bannerSetting; }
    OpenAdSettingData& OpenAdSetting() { return openAdSetting; }
    InterstitialSettingData& InterstitialSetting() { return interstitialSetting; }
    RewardedSettingData& RewardedSetting() { return rewardedSetting; }
    /// The network settings, loaded on first read; null when the resource is missing.
    const AdsNetworkSetting* AdsSetting();
    /// Replaces the network settings (tests).
    void SetAdsSetting(std::optional<AdsNetworkSetting> setting);
    AbstractNetworkAdsManager* ActiveAdsManager() const;

    void ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    void HideBanner();
    bool IsBannerOn() const;
    void ToggleAutoRefreshBanner(bool isOn);
    void ManualRefreshBanner();
    engine::ui::Image* GetBannerBackGroundImage();
    /// Queues the background's update on the main-thread dispatcher.
    void ToggleBannerBackGround(bool isOn, glm::vec2 size, BannerPosition position);

    void LoadOpenAd(const PlacementId& placementID);
    void ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed);
    void SetShowAdOnResume(bool value) { openAdSetting.ShowAdResume = value; }
    bool IsShowingOpenAd() const;
    bool CanShowOpenAd(const PlacementId& placementID) const;

    void LoadInterstitial(const PlacementId& placementID);
    void ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed);
    bool CanShowInterstitialAd(const PlacementId& placementID) const;
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterTimeCountDown();
    bool IsShowingInterstitial() const;

    void LoadReward(const PlacementId& placementID);
    void ShowReward(const PlacementId& placementID, std::function<void(bool)> rewardCallback);
    bool CanShowRewardedAd(const PlacementId& placementID) const;
    bool IsShowingRewarded() const;

    bool CanShowAdWithPlacementID(const PlacementId& placementID) const;
    bool CanConnectToInternet() const;
    /// Enters or leaves the loading state: the overlay, the banner hidden, game time frozen.
    void ToggleLoading(bool isOpen);
    bool IsLoadingOn() const { return _isLoadingOn; }

    void ShowConsentForm(std::function<void(bool)> onShownSuccess);
    bool IsUserInGDPRGeography() const;
    void ResetConsentFormValue();
    void OpenDebuggerMenu();

    /// The loading overlay made at the start, or null.
    engine::GameObject* LoadingObject() const;

private:
    engine::Coroutine InitializeSequence(std::function<void(bool)> onInitializeCompleted);
    engine::Coroutine SplashSequence();
    engine::Coroutine SplashOpenAd();
    engine::Coroutine SplashInterstitial();
    engine::Coroutine PreloadSequence();
    void ApplyBannerBackGround(bool isOn, glm::vec2 size, BannerPosition position);

    std::optional<float> _currentTimeScale;
    engine::Ref<engine::GameObject> _loadingObject;
    engine::Ref<engine::ui::Image> _bannerBackGroundImage;
    engine::Ref<AbstractNetworkAdsManager> _activeAdsManager;
    std::optional<AdsNetworkSetting> _adsSetting;
    bool _adsSettingLoaded = false;
    bool _isBannerOpen = false;
    bool _isLoadingOn = false;
    bool _isPreloadAdsInitialized = false;
    bool _isInitialized = false;
    bool _isInitializeProgressStarted = false;
};

} // namespace game
