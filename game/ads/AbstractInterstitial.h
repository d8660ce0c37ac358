#pragma once
// One interstitial slot: loads a unit for a placement with growing retry delays, keeps the
// minimum gap between two interstitials, and shows an ad, waiting a bounded time for one to
// load when none is ready. Every accepted show request answers its callback exactly once.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/ads/AdData.h"

namespace game {

struct InterstitialAdData {
    AdData Data{AdFormat::Interstitial};
    AdStatus Status = AdStatus::NotLoaded;
    int LoadRetryAttempts = 0;
    std::function<void()> OnAdClosedCallBack;
};

/// On the network manager's object. Every frame the gap counter grows by the frame's game
/// time, so it stands still while an ad holds the time scale at 0. The network's
/// notifications reach the On... handlers on the main thread (the binding queues them).
class AbstractInterstitial : public engine::Component {
public:
    float interShownTimeCD = 999.0f; ///< seconds of game time since the last interstitial showed
    bool isShowingInter = false;
    InterstitialAdData interstitialAdData;

    /// Every frame: the gap counter.
    void Update() override;

    void PreloadInterstitial();
    void LoadInterstitial(const PlacementId& placementID);
    void ShowInterstitial(const PlacementId& placementID, std::function<void()> onAdClosed);
    bool IsInterstitialReadyToShow(const PlacementId& placementID);
    bool HasEnoughTimePassedSinceLastInter() const;
    void ResetTimeBetweenInterCountDown() { interShownTimeCD = 0.0f; }
    bool IsShowingInter() const { return isShowingInter; }
    /// Leaves the loading state and calls the caller's callback once.
    void TriggerOnAdClosedEvent();

    // Main-thread handlers of the network's notifications.
    void OnAdLoadedSuccessed();
    void OnAdLoadedFail();
    void OnAdOpenedSuccessed();
    void OnAdOpenedFail();
    void OnAdClicked();
    void OnAdPaid();
    void OnAdClosed();

protected:
    virtual void LoadNetworkInterstitial();
    virtual void ShowNetworkInterstitial();
    virtual bool IsInterstitialFromNetworkReady() = 0;

private:
    engine::Coroutine WaitToShow();
    engine::Coroutine RetryLoad(float seconds);
    void ResetRecord() { interstitialAdData = InterstitialAdData{}; }
};

} // namespace game
