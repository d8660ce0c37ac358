#pragma once
// The banner: one banner ad on screen or hidden. A request with new parameters makes a fresh
// network banner; the same parameters only show the existing one. The network refreshes it by
// itself, and each refresh re-applies the game's on/off wish.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/ads/AdData.h"

namespace game {

struct BannerData {
    AdData Data{AdFormat::Banner};
    BannerSize Size = BannerSize::Adaptive;
    glm::vec2 BannerSizeInPixels{0.0f}; ///< the banner's size in points (layout / density)
    /// The banner's size in screen pixels, which the background is drawn in: sized in points
    /// it would sit hidden behind the banner on any screen of more than one pixel a point.
    glm::vec2 BannerSizeOnScreen{0.0f};
    BannerPosition Position = BannerPosition::Bottom;
    AdStatus BannerStatus = AdStatus::NotLoaded;
    bool IsCollapsible = false;
    int LoadRetryAttempts = 0;
};

/// On the network manager's object. `isBannerOpened` is the game's wish and decides what
/// every load report does. The network's notifications reach the handlers on the main thread.
class AbstractBanner : public engine::Component {
public:
    BannerData bannerAdData;
    bool isBannerOpened = false;
    bool isCollapsibleOpened = false;

    void ShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size, BannerPosition position);
    void HideBanner();
    bool IsBannerOn() const { return isBannerOpened; }
    bool CheckIfCanShowBanner(const PlacementId& placementID, bool isCollapsible, BannerSize size,
                              BannerPosition position);
    float GetReloadTimeInterval(int retryAttempt) const;
    virtual void ToggleAutoRefreshBanner(bool isOn) = 0;
    virtual void ManualRefreshBanner() = 0;

    void OnBannerLoaded();
    void OnBannerLoadFailed();
    void OnBannerClicked();
    void OnBannerPaid();
    void OnBannerExpanded();
    void OnBannerCollapsed();
    void OnAdFailedToOpen();

protected:
    virtual void LoadNetworkBanner();
    virtual void ShowNetworkBanner();
    virtual void HideNetworkBanner();
    virtual bool CanShowBanner() = 0;

private:
    engine::Coroutine RetryLoad(float seconds);
};

} // namespace game
