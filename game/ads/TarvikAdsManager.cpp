/*
 * Gates the game's ad requests and runs the timed start that opens the gate. InitializeSequence
 * waits for the remote values, then for the network, sets `_isInitialized`, plays the splash ad
 * and hands over to preloading. Load and show requests pass through that flag and the live network
 * reference, and nearly all of them also through the remote placement switch. The splash and
 * preload steps use the same public methods as the game, so they depend on the flag being set
 * first. ToggleLoading keeps its own saved state, which the matching close consumes.
 */
#include "game/ads/TarvikAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AbstractNetworkAdsManager.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/HandleTarvikAdsManagerTrackingEvent.h"
#include "game/ads/IAdsHost.h"
#include "game/ads/NetworkFactory.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

namespace {
// One per runtime: Awake and OnDestroy maintain `live`, SetHost fills `host`. The host is a plain
// pointer, so it has to outlive its use here or be replaced through SetHost.
struct Slot {
    engine::Ref<TarvikAdsManager> live;
    IAdsHost* host = nullptr;
};
Slot* FindSlot() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? &runtime->Local<Slot>() : nullptr;
}
} // namespace

TarvikAdsManager* TarvikAdsManager::Instance() {
    Slot* slot = FindSlot();
    if (slot == nullptr)
        return nullptr;
    if (TarvikAdsManager* live = slot->live.Get())
        return live;
    // The slot is not written here; the new component registers itself in its own Awake. Without
    // the template the result is null, and a later call tries again.
    engine::GameObject* copy = engine::Runtime::Current()->GetResources().Instantiate(TEMPLATE_PATH);
    return copy != nullptr ? copy->GetComponent<TarvikAdsManager>() : nullptr;
}

void TarvikAdsManager::SetHost(IAdsHost* host) {
    if (Slot* slot = FindSlot())
        slot->host = host;
}

IAdsHost* TarvikAdsManager::Host() {
    Slot* slot = FindSlot();
    return slot != nullptr ? slot->host : nullptr;
}

void TarvikAdsManager::Awake() {
    Slot* slot = FindSlot();
    // A second copy leaves before it touches the slot, the dispatcher or the banner background, so
    // the first manager stays in charge with its state intact.
    if (slot->live.Get() != nullptr && slot->live.Get() != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        return;
    }
    slot->live = this;
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
    ThreadDispatcher::Install(GetRuntime());
    if (engine::ui::Image* background = GetBannerBackGroundImage())
        background->Owner().SetActive(false);
}

void TarvikAdsManager::OnDestroy() {
    Slot* slot = FindSlot();
    // The comparison matters for a rejected copy: its destruction must not clear the slot that
    // still names the live manager.
    if (slot != nullptr && slot->live.Get() == this)
        slot->live = nullptr;
}

const AdsNetworkSetting* TarvikAdsManager::AdsSetting() {
    // The flag is kept apart from the optional so that a missing resource is looked up once and
    // not at every call. The returned pointer refers to the member itself, so do not hold it
    // across SetAdsSetting.
    if (!_adsSettingLoaded) {
        _adsSettingLoaded = true;
        _adsSetting = AdsNetworkSetting::LoadInstance();
    }
    return _adsSetting ? &*_adsSetting : nullptr;
}

void TarvikAdsManager::SetAdsSetting(std::optional<AdsNetworkSetting> setting) {
    _adsSettingLoaded = true;
    _adsSetting = std::move(setting);
}

AbstractNetworkAdsManager* TarvikAdsManager::ActiveAdsManager() const { return _activeAdsManager.Get(); }

engine::GameObject* TarvikAdsManager::LoadingObject() const { return _loadingObject.Get(); }

// --- Start ------------------------------------------------------------------------------------

void TarvikAdsManager::Initialize(std::function<void(bool)> onInitializeCompleted) {
    // A repeated call returns without keeping or calling its callback. The flag is raised before
    // the coroutine starts, so a call made from inside the sequence is turned away as well.
    if (_isInitializeProgressStarted)
        return;
    _isInitializeProgressStarted = true;
    StartCoroutine(InitializeSequence(std::move(onInitializeCompleted)));
}

engine::Coroutine TarvikAdsManager::InitializeSequence(std::function<void(bool)> onInitializeCompleted) {
    auto& resources = GetRuntime().GetResources();
    // The overlay is made as a child of this object and stays hidden until ToggleLoading opens it.
    // An empty prefab name leaves the reference null, which ToggleLoading tolerates.
    if (!generalSetting.LoadingUIPrefab.empty()) {
        if (engine::GameObject* overlay = resources.Instantiate(generalSetting.LoadingUIPrefab, &Owner().GetTransform())) {
            overlay->SetActive(false);
            _loadingObject = overlay;
        }
    }
    IAdsHost* host = Host();
    if (engine::ISettingsStore* store = host != nullptr ? host->Settings() : nullptr) {
        // Counted before the splash reads it: on a first start the stored value goes from 0 to 1,
        // and SplashSequence then sees session 1. Saved at once, so the count does not depend on
        // how the session ends.
        store->SetInt(SESSION_COUNT_KEY, store->GetInt(SESSION_COUNT_KEY, 0) + 1);
        store->Save();
    }
    if (host != nullptr) {
        // The answer may come after this manager is gone, so the callback holds a reference it can
        // test instead of `this`, and it asks for the host again rather than keeping the pointer.
        engine::Ref<TarvikAdsManager> self = this;
        host->WhenRemoteFetchEnded([self](bool success) {
            TarvikAdsManager* manager = self.Get();
            if (manager != nullptr && Host() != nullptr)
                AdsRemoteConfigManager::OnRemoteConfigFetched(*Host(), manager->remoteConfigSetting, success);
        });
    }
    // The allowance shrinks by STEP at each wake, not by measured time: 1 second is about 100
    // waits. Running out is no error, the start simply goes on. A timeout of 0 skips the wait.
    float wait = generalSetting.FirebaseTimeout;
    while (wait > 0.0f && !AdsRemoteConfigManager::IsFirebaseFeteched()) {
        co_await engine::WaitForSecondsRealtime(STEP);
        wait -= STEP;
    }
    if (generalSetting.UseDefaultTracking)
        HandleTarvikAdsManagerTrackingEvent::Initialize();

    AbstractNetworkAdsManager* network = NetworkFactory::GetSelectedNetworkAdsManager();
    // Stored before Initialize, so anything that reads the active manager during the network's own
    // start already finds it.
    _activeAdsManager = network;
    if (network != nullptr)
        network->Initialize();
    // In the consent region the service asks its question before it reports itself started,
    // so the wait grows by the consent prompt's allowance there.
    wait = generalSetting.AdInitializeTimeout;
    if (network != nullptr && network->IsUserInGDPRGeography())
        wait += generalSetting.ConsentFlowInitializeTimeout;
    // The reference is read again at each pass because the network object may be destroyed between
    // two waits. The loop ends on completion, on loss of the network or when the time is used up;
    // the start continues in all three cases.
    while (wait > 0.0f && (network = _activeAdsManager.Get()) != nullptr && !network->InitCompleted) {
        co_await engine::WaitForSecondsRealtime(STEP);
        wait -= STEP;
    }
    // Has to come before the splash: LoadOpenAd, CanShowOpenAd and their interstitial counterparts
    // refuse while this is false. It is set even if the network timed out or none was selected;
    // requests then still depend on the network reference.
    _isInitialized = true;
    co_await SplashSequence();
    engine::Log::Info("Finish Show Splash Open");
    // Called after the splash has closed or been skipped, so the game can take the screen from
    // here. Preloading begins afterwards and does not hold the callback back.
    if (onInitializeCompleted)
        onInitializeCompleted(_isInitialized);
    if (!_isPreloadAdsInitialized) {
        _isPreloadAdsInitialized = true;
        StartCoroutine(PreloadSequence());
    }
}

engine::Coroutine TarvikAdsManager::SplashSequence() {
    const SplashOpenSetting& s = splashOpenSetting;
    if (s.SplashInterAdPlacementID.empty() && s.AppOpenAdPlacementID.empty())
        co_return;
    IAdsHost* host = Host();
    engine::ISettingsStore* store = host != nullptr ? host->Settings() : nullptr;
    int session = store != nullptr ? store->GetInt(SESSION_COUNT_KEY, 0) : 0;
    engine::Log::Info("Current Session Is " + std::to_string(session));
    // With a threshold of 2, session 1 shows no splash and session 2 does. Without a settings
    // store the session counts as 0, so a threshold above 0 suppresses the splash.
    if (session < AdsRemoteConfigManager::SESSION_BEFORE_FIRST_OPENAD())
        co_return;
    // The interstitial is preferred, and it must pass one remote check more than the open ad. The
    // choice is made before loading: a chosen interstitial that does not become ready in time is
    // not followed by the open ad.
    if (!s.SplashInterAdPlacementID.empty() &&
        AdsRemoteConfigManager::CheckCanGetPlacementIDDataFromRemoteConfig(s.SplashInterAdPlacementID) &&
        AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(s.SplashInterAdPlacementID)) {
        co_await SplashInterstitial();
        co_return;
    }
    if (!s.AppOpenAdPlacementID.empty() && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(s.AppOpenAdPlacementID))
        co_await SplashOpenAd();
}

engine::Coroutine TarvikAdsManager::SplashOpenAd() {
    // Automatic reloading is switched off for the one splash ad, so neither a failed load nor the
    // closing starts another load. The settings object is shared with the rest of the layer, which
    // is why both values are saved here and put back at the end.
    const bool reloadAfterShow = openAdSetting.ReloadAfterShow;
    const bool reloadIfFailed = openAdSetting.ReloadIfLoadedFail;
    openAdSetting.ReloadAfterShow = openAdSetting.ReloadIfLoadedFail = false;
    const PlacementId id = splashOpenSetting.AppOpenAdPlacementID;
    float timeout = splashOpenSetting.SplashOpenTimeout;
    LoadOpenAd(id);
    // Readiness is tested before the first wait, so an ad already cached costs no delay. With a
    // timeout of 3 seconds there are about 30 waits before the splash is given up.
    while (!CanShowOpenAd(id) && timeout > 0.0f) {
        timeout -= 0.1f;
        co_await engine::WaitForSecondsRealtime(0.1);
    }
    // Asked once more because the loop can end through the timeout as well as through readiness;
    // this answer decides whether anything is shown.
    bool ready = CanShowOpenAd(id);
    engine::Log::Info(std::string("FINISH OPENAD LOAD TIMEOUT, RESULT IS ") + (ready ? "True" : "False"));
    if (ready) {
        // The flag is shared so that the callback may outlive this coroutine. The start goes no
        // further until it turns true, so ShowOpenAd must answer on refusal too, which its last
        // branch does.
        auto closed = std::make_shared<bool>(false);
        ShowOpenAd(id, [closed] { *closed = true; });
        while (!*closed)
            co_await engine::WaitForSecondsRealtime(0.02);
    }
    openAdSetting.ReloadAfterShow = reloadAfterShow;
    openAdSetting.ReloadIfLoadedFail = reloadIfFailed;
}

engine::Coroutine TarvikAdsManager::SplashInterstitial() {
    const bool reloadAfterShow = interstitialSetting.ReloadAfterShow;
    const bool reloadIfFailed = interstitialSetting.ReloadIfLoadedFail;
    // Same plan as SplashOpenAd, on the interstitial's own settings: both reload switches stay off
    // until the splash is over and are then restored from the copies.
    interstitialSetting.ReloadAfterShow = interstitialSetting.ReloadIfLoadedFail = false;
    const PlacementId id = splashOpenSetting.SplashInterAdPlacementID;
    float timeout = splashOpenSetting.SplashOpenTimeout;
    LoadInterstitial(id);
    while (!CanShowInterstitialAd(id) && timeout > 0.0f) {
        timeout -= 0.1f;
        co_await engine::WaitForSecondsRealtime(0.1);
    }
    // Read after the wait, so an ad that became ready during the last step is still shown.
    bool ready = CanShowInterstitialAd(id);
    engine::Log::Info(std::string("FINISH SLASH INTERSTITIAL LOAD TIMEOUT, RESULT IS ") + (ready ? "True" : "False"));
    if (ready) {
        auto closed = std::make_shared<bool>(false);
        ShowInterstitial(id, [closed] { *closed = true; });
        while (!*closed)
            co_await engine::WaitForSeconds(0.02);
    }
    interstitialSetting.ReloadAfterShow = reloadAfterShow;
    interstitialSetting.ReloadIfLoadedFail = reloadIfFailed;
}

engine::Coroutine TarvikAdsManager::PreloadSequence() {
    engine::Log::Info("Start PreLoad Ads");
    // Formats load one after another in the order of the list, not together. Each gets up to 5
    // seconds, so a slow one delays the next but does not cancel it: three formats take about 15
    // seconds at worst.
    for (AdFormat format : generalSetting.PreloadAds) {
        // Fetched anew for each format, since the waits in between leave time for the network
        // object to go away; the remaining formats are then abandoned.
        AbstractNetworkAdsManager* network = _activeAdsManager.Get();
        if (network == nullptr)
            co_return;
        // Each case pairs its load with the query that tells when it is done, so one wait loop
        // below serves all three formats.
        std::function<bool()> ready;
        switch (format) {
        case AdFormat::OpenAd:
            engine::Log::Info("Preload Open Ad");
            network->PreloadOpenAd();
            ready = [this] { return CanShowOpenAd(std::nullopt); };
            break;
        case AdFormat::Interstitial:
            engine::Log::Info("Preload Interstitial Ad");
            network->PreloadInterstitial();
            ready = [this] { return CanShowInterstitialAd(std::nullopt); };
            break;
        case AdFormat::Rewarded:
            engine::Log::Info("Preload Reward Ad");
            network->PreloadRewardedAd();
            ready = [this] { return CanShowRewardedAd(std::nullopt); };
            break;
        default:
            // Continues the outer loop: a format without a preload takes none of the waiting time.
            continue;
        }
        float timeout = 5.0f;
        while (timeout > 0.0f && !ready()) {
            co_await engine::WaitForSecondsRealtime(0.1);
            timeout -= 0.1f;
        }
    }
}

// --- Requests ---------------------------------------------------------------------------------

void TarvikAdsManager::ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size,
                                  BannerPosition position) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    if (!_isInitialized || network == nullptr || !AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        return;
    // A collapsible banner needs both the caller's wish and the remote switch; if either is off,
    // an ordinary banner is requested.
    network->ShowBanner(placementID, isCollapsible && AdsRemoteConfigManager::IS_USING_COLLAPSIBLE(), size, position);
}

void TarvikAdsManager::HideBanner() {
    // The remote switch is not asked, so a banner can still be taken down after its placement has
    // been switched off.
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get(); _isInitialized && network != nullptr)
        network->HideBanner();
}

bool TarvikAdsManager::IsBannerOn() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->IsBannerOn();
}

void TarvikAdsManager::ToggleAutoRefreshBanner(bool isOn) {
    // Does not test `_isInitialized`: the call reaches the network as soon as one is selected,
    // even while the start is still waiting for it.
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get())
        network->ToggleAutoRefreshBanner(isOn);
}

void TarvikAdsManager::ManualRefreshBanner() {
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get())
        network->ManualRefreshBanner();
}

engine::ui::Image* TarvikAdsManager::GetBannerBackGroundImage() {
    // Made on first use and made again if the image has been destroyed. The first image found in
    // the canvas serves as the background, so its place in the template matters.
    if (engine::ui::Image* image = _bannerBackGroundImage.Get())
        return image;
    engine::GameObject* canvas = GetRuntime().GetResources().Instantiate(BANNER_BACKGROUND_TEMPLATE, &Owner().GetTransform());
    if (canvas == nullptr)
        return nullptr;
    auto images = canvas->GetComponentsInChildren<engine::ui::Image>(true);
    if (images.empty())
        return nullptr;
    _bannerBackGroundImage = images.front();
    return images.front();
}

void TarvikAdsManager::ToggleBannerBackGround(bool isOn, glm::vec2 size, BannerPosition position) {
    engine::Ref<TarvikAdsManager> self = this;
    // The values are copied into the queued call, and the manager is looked up when it runs, so an
    // update that arrives after the manager's end does nothing.
    ThreadDispatcher::Install(GetRuntime()).GetPoster()([self, isOn, size, position] {
        if (TarvikAdsManager* manager = self.Get())
            manager->ApplyBannerBackGround(isOn, size, position);
    });
}

void TarvikAdsManager::ApplyBannerBackGround(bool isOn, glm::vec2 size, BannerPosition position) {
    if (!bannerSetting.ShowBannerBackGround)
        return;
    engine::ui::Image* image = GetBannerBackGroundImage();
    if (image == nullptr)
        return;
    if (!isOn) {
        image->Owner().SetActive(false);
        return;
    }
    image->Owner().SetActive(true);
    // The border is added once in total, not per side: a 320 x 50 banner with a border of (10, 10)
    // gives 330 x 60, which leaves 5 around it when centred.
    glm::vec2 s = size + bannerSetting.BannerBorderSize;
    auto* rect = image->GetRectTransform();
    rect->sizeDelta = s;
    image->SetColor(bannerSetting.BackGroundColor);
    engine::Log::Info("SET BANNER BACKGROUND (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
    const int width = GetRuntime().GetScreen().Width();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(GetRuntime().GetScreen().Height());
    // Integer halving keeps the centre on a whole pixel: a width of 1081 gives 540, not 540.5.
    const float half = static_cast<float>(width / 2);
    glm::vec2 centre;
    // Half the height lifts the centre so that the edge touches the screen's: at 1080 x 1920 with
    // a 330 x 60 background, Bottom gives (540, 30), Top (540, 1890) and BottomRight (915, 30).
    switch (position) {
    case BannerPosition::Bottom:
        centre = {half, s.y / 2};
        break;
    case BannerPosition::Top:
        centre = {half, h - s.y / 2};
        break;
    case BannerPosition::BottomLeft:
        centre = {s.x / 2, s.y / 2};
        break;
    case BannerPosition::BottomRight:
        centre = {w - s.x / 2, s.y / 2};
        break;
    case BannerPosition::TopLeft:
        centre = {s.x / 2, h - s.y / 2};
        break;
    case BannerPosition::TopRight:
        centre = {w - s.x / 2, h - s.y / 2};
        break;
    // A position without a case hides the background again, because it was already switched on
    // above.
    default:
        image->Owner().SetActive(false);
        return;
    }
    // Both anchors share the lower left corner and the pivot is the middle, so the computed centre
    // can be used directly as the position and sizeDelta is the full size.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->SetAnchoredPosition(centre);
}

void TarvikAdsManager::LoadOpenAd(const PlacementId& placementID) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // The remote switch is asked at the load already, so a placement that may not show is not
    // fetched either. A refused load gives the caller no signal.
    if (_isInitialized && network != nullptr && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        network->LoadOpenAd(placementID);
}

void TarvikAdsManager::ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // The callback goes to exactly one place: it is moved to the network, or called here at once
    // on refusal. Callers that wait for the closing, such as SplashOpenAd, rely on this.
    if (_isInitialized && network != nullptr && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        network->ShowOpenAd(placementID, std::move(onAdClosed));
    else if (onAdClosed)
        onAdClosed();
}

bool TarvikAdsManager::IsShowingOpenAd() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->IsShowingOpenAd();
}

bool TarvikAdsManager::CanShowOpenAd(const PlacementId& placementID) const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // Tells whether the network has an ad, not whether the remote switch permits it. ShowOpenAd
    // may therefore still refuse after a true answer; CanShowAdWithPlacementID asks about the
    // switch.
    return _isInitialized && network != nullptr && network->IsOpenAdAvailable(placementID);
}

void TarvikAdsManager::LoadInterstitial(const PlacementId& placementID) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    if (_isInitialized && network != nullptr && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        network->LoadInterstitial(placementID);
}

void TarvikAdsManager::ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // Same contract as ShowOpenAd: on refusal the closing callback runs before this method
    // returns, so callers must be ready for it to fire inside the call.
    if (_isInitialized && network != nullptr && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        network->ShowInterstitial(placementID, std::move(onAdClosed));
    else if (onAdClosed)
        onAdClosed();
}

bool TarvikAdsManager::CanShowInterstitialAd(const PlacementId& placementID) const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->CanShowInterstitial(placementID);
}

bool TarvikAdsManager::HasEnoughTimePassedSinceLastInter() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->HasEnoughTimePassedSinceLastInter();
}

void TarvikAdsManager::ResetTimeBetweenInterTimeCountDown() {
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get())
        network->ResetTimeBetweenInterCountDown();
}

bool TarvikAdsManager::IsShowingInterstitial() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->IsShowingInterstitial();
}

void TarvikAdsManager::LoadReward(const PlacementId& placementID) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // Loading a rewarded ad does not consult the remote switch; ShowReward does so when the ad is
    // to be played.
    if (_isInitialized && network != nullptr)
        network->LoadRewarded(placementID);
}

void TarvikAdsManager::ShowReward(const PlacementId& placementID, std::function<void(bool)> rewardCallback) {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // A refusal answers false, meaning no reward, and does so before returning.
    if (_isInitialized && network != nullptr && AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID))
        network->ShowRewarded(placementID, std::move(rewardCallback));
    else if (rewardCallback)
        rewardCallback(false);
}

bool TarvikAdsManager::CanShowRewardedAd(const PlacementId& placementID) const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->CanShowRewardedAd(placementID);
}

bool TarvikAdsManager::IsShowingRewarded() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    return _isInitialized && network != nullptr && network->IsShowingRewarded();
}

bool TarvikAdsManager::CanShowAdWithPlacementID(const PlacementId& placementID) const {
    return AdsRemoteConfigManager::CheckCanShowAdFromRemoteConfig(placementID);
}

bool TarvikAdsManager::CanConnectToInternet() const {
    IAdsHost* host = Host();
    return host != nullptr && host->CanConnectToInternet();
}

// --- Loading state ----------------------------------------------------------------------------

void TarvikAdsManager::ToggleLoading(bool isOpen) {
    auto& time = GetRuntime().GetTime();
    if (isOpen) {
        // Opens are not counted. A second pass would find the banner already hidden and forget to
        // bring it back, so it stops here, and a single close ends the state.
        if (_isLoadingOn)
            return;
        _isLoadingOn = true;
        AbstractNetworkAdsManager* network = _activeAdsManager.Get();
        _isBannerOpen = network != nullptr && network->IsBannerOn();
        // A scale of 0 is not saved: if the game was already paused, the close finds nothing to
        // restore and leaves it paused. With a scale of 1.5, the close returns to 1.5.
        if (time.TimeScale() > 0.0f)
            _currentTimeScale = time.TimeScale();
        if (generalSetting.ToggleLoadingWhenShowAd) {
            if (engine::GameObject* overlay = _loadingObject.Get())
                overlay->SetActive(true);
            if (_isBannerOpen)
                HideBanner();
            TarvikAdsManagerCallbacks::Get().Common.OnToggleLoading.Raise(true);
        }
        if (generalSetting.PauseTimeWhenShowAd)
            time.SetTimeScale(0.0f);
        engine::Log::Info("Toggle Ad Loading On");
        return;
    }
    if (!_isLoadingOn)
        return;
    _isLoadingOn = false;
    if (generalSetting.ToggleLoadingWhenShowAd) {
        if (engine::GameObject* overlay = _loadingObject.Get())
            overlay->SetActive(false);
        // Goes through ShowBanner and its checks, so the banner stays away if requests are refused
        // at that moment.
        if (_isBannerOpen)
            ShowBanner(std::nullopt, false, BannerSize::Adaptive, BannerPosition::Bottom);
        TarvikAdsManagerCallbacks::Get().Common.OnToggleLoading.Raise(false);
    }
    if (generalSetting.PauseTimeWhenShowAd && _currentTimeScale) {
        time.SetTimeScale(*_currentTimeScale);
        // Emptied after use so that a later open made while the game is paused cannot bring back
        // an old scale.
        _currentTimeScale.reset();
    }
    engine::Log::Info("Toggle Ad Loading Off");
}

// --- Consent ----------------------------------------------------------------------------------

void TarvikAdsManager::ShowConsentForm(std::function<void(bool)> onShownSuccess) {
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get(); _isInitialized && network != nullptr)
        network->ShowConsentForm(std::move(onShownSuccess));
}

bool TarvikAdsManager::IsUserInGDPRGeography() const {
    AbstractNetworkAdsManager* network = _activeAdsManager.Get();
    // Answers false until the start has set its flag, which is why InitializeSequence puts this
    // question to the network directly.
    return _isInitialized && network != nullptr && network->IsUserInGDPRGeography();
}

void TarvikAdsManager::ResetConsentFormValue() {
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get(); _isInitialized && network != nullptr)
        network->ResetConsentFormValue();
}

void TarvikAdsManager::OpenDebuggerMenu() {
    if (AbstractNetworkAdsManager* network = _activeAdsManager.Get(); _isInitialized && network != nullptr)
        network->OpenDebuggerMenu();
}

} // namespace game
