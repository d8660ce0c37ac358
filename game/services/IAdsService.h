#pragma once
// What the screens ask of the ads layer: the interstitial rule, interstitials, rewarded ads,
// the count of rewarded ads watched, the consent prompt and the mediation debugger.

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
    /// Whether the user is in a region where the consent prompt is required (the settings
    /// panel shows its consent button only then). Default: no.
    virtual bool IsUserInGDPRGeography() { return false; }
    /// Shows the consent form again; `onShownSuccess` runs once with whether it was shown.
    /// Default: not shown.
    virtual void ShowConsentForm(std::function<void(bool)> onShownSuccess) {
        if (onShownSuccess)
            onShownSuccess(false);
    }
    /// Opens the mediation service's own debugging screen (testers). Default: nothing.
    virtual void ShowMediationDebugger() {}
};

} // namespace game
