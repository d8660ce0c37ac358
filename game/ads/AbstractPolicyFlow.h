#pragma once
// The consent flow: whether the user falls under the consent rules, and re-opening the
// mediation service's consent prompt (from the settings screen).

#include <functional>

#include "engine/core/Component.h"

namespace game {

/// On the network manager's object; the prompt itself is the service's.
class AbstractPolicyFlow : public engine::Component {
public:
    bool CanRequestAds() const { return canRequestAds; }
    virtual void InitPolicyFlow() = 0;
    /// `onShown(true)` once the prompt was shown and answered, `onShown(false)` when it could
    /// not be shown; exactly once, on the main thread.
    virtual void ShowConsentForm(std::function<void(bool)> onShown) = 0;
    virtual void ResetForm() = 0;
    virtual bool IsUserInGDPRGeography() = 0;

protected:
    bool canRequestAds = false;
};

} // namespace game
