#pragma once
// The consent flow over the MAX mediation service's consent prompt.

#include "game/ads/AbstractPolicyFlow.h"

namespace game {

class MaxPolicyFlow : public AbstractPolicyFlow {
public:
    void InitPolicyFlow() override {}
    void ShowConsentForm(std::function<void(bool)> onShown) override;
    void ResetForm() override {}
    /// Logs "Check User GDPR Area: <geography>" at error level; true for the consent region.
    bool IsUserInGDPRGeography() override;
};

} // namespace game
