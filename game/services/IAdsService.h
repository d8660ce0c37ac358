#pragma once
// What the screens ask of the ads layer: its start, the interstitial rule, interstitials,
// rewarded ads, the banner, the consent prompt, the mediation debugger and the count of
// rewarded ads watched.

#include <functional>
#include <string>

namespace game {

/// Implemented by the ads facade once it joins the game; tests script their own. Every answer
/// comes back through the callback, possibly frames later, possibly after the asking screen
/// is gone, so callers check that they are still alive.
class IAdsService {
public:
    virtual ~IAdsService() = default;
    /// Whether the interstitial rule allows an ad now (the saved level against the remote
    /// setting of how many stages are played before the first one).
    virtual bool CanShowInterstial() = 0;
    /// Shows an interstitial; `onClosed` runs once when it is closed or could not be shown.
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) = 0;
    /// Shows a rewarded ad; `onFinished(true)` once it was watched to its reward,
    /// `onFinished(false)` once it failed, was skipped or none was available.
    virtual void ShowRewarded(const std::string& placement, std::function<void(bool)> onFinished) = 0;
    /// Counts a rewarded ad watched to its reward for the tracking events.
    virtual void TrackNumberOfRewardShownAndLogToFirebase() = 0;

    // The members below answer "no ads" unless a service does more (scripted test services
    // need not).

    /// Starts the ads layer (remote values, the network, the splash ad); `onDone(true)` once,
    /// when the splash is over. A second call is ignored.
    virtual void Initialize(std::function<void(bool)> onDone) {
        if (onDone)
            onDone(false);
    }
    /// The play scene's banner ("100", bottom, adaptive), and hiding it.
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    /// Whether the consent rules apply to the player (the settings screen then offers the
    /// prompt), and re-opening the prompt: `onShown(true)` once it was shown and answered,
    /// `onShown(false)` when it could not be shown. Before the layer has started the request is
    /// dropped.
    virtual bool IsUserInGDPRGeography() { return false; }
    virtual void ShowConsentForm(std::function<void(bool)> onShown) {
        if (onShown)
            onShown(false);
    }
    /// Called each time a rewarded request answers false because no ad could be shown at all
    /// (none loaded in time, offline, switched off), as opposed to one closed early; the
    /// "no ad available" notice listens here. Null clears it.
    virtual void SetOnRewardedNotAvailable(std::function<void()> /*onNotAvailable*/) {}
    /// Opens the mediation service's own debugging screen (testers). Default: nothing.
    virtual void ShowMediationDebugger() {}
};

} // namespace game
