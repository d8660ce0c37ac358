#pragma once
// The banner bound to the MAX mediation service.

#include "game/ads/AbstractBanner.h"

namespace game {

/// Registers the banner notification handlers at its first banner creation; each queues its
/// work on the main thread (the game draws the banner's background there). The collapsible
/// flag stays in the record: it is not asked of the service.
class MaxBanner : public AbstractBanner {
public:
    bool isInitialized = false;

    void ToggleAutoRefreshBanner(bool isOn) override;
    void ManualRefreshBanner() override;
    /// Every frame: the development key B logs the banner's size.
    void Update() override;

protected:
    void LoadNetworkBanner() override;
    void ShowNetworkBanner() override;
    void HideNetworkBanner() override;
    bool CanShowBanner() override { return isInitialized; }

private:
    void RegisterHandlers();
};

} // namespace game
