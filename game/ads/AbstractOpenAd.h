#pragma once
// The app-open slot: the splash ad at start (driven by the ads manager) and the resume ad when
// the app comes back to the foreground; loads with retries, a loaded ad keeps four hours, and
// the banner is hidden while the ad is up.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/ads/AdData.h"

namespace game {

struct OpenAdData {
    AdData Data{AdFormat::OpenAd};
    AdStatus Status = AdStatus::NotLoaded;
    int LoadedRetryAttempts = 0;
    std::vector<std::function<void()>> OnAdClosedCallback;
};

/// On the network manager's object. `openAdCountTime` grows by the frame's game time and is
/// never reset. OnApplicationPause(false) (the app is back) asks for the resume ad under the
/// rules of CheckResumeAd. The network's notifications reach the handlers on the main thread.
class AbstractOpenAd : public engine::Component {
public:
    OpenAdData openAdData;
    float openAdCountTime = 0.0f;

    void Update() override;
    void OnApplicationPause(bool paused) override;

    void PreloadOpenAd();
    void LoadOpenAd(const PlacementId& placementID);
    void ShowOpenAd(const PlacementId& placementID, std::function<void()> onAdClosed);
    bool IsOpenAdReadyToShow();
    bool IsShowingOpenAd() const { return openAdData.Status == AdStatus::Showed; }
    /// The resume rule; shows the ad when it allows. `isPaused` true (going away) never shows.
    void CheckResumeAd(bool isPaused);

    void OnOpenAdLoaded();
    void OnOpenAdLoadedFailed();
    void OnAdOpened();
    void OnAdOpenedFail();
    void OnAdClicked();
    void OnAdClosed();
    void OnAdPaid();

protected:
    virtual void LoadNetworkOpenAd();
    virtual void ShowNetworkOpenAd();
    virtual bool IsOpenAdFromNetworkReady() = 0;

private:
    engine::Coroutine RetryLoad(float seconds);
    void Finish();
};

} // namespace game
