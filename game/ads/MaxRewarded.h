#pragma once
// The rewarded cache bound to the MAX mediation service.

#include "game/ads/AbstractRewarded.h"

namespace game {

/// Registers its notification handlers at its first load. A notification lands on the first
/// cache entry of its ad unit; its handler runs on the service's thread and only queues, so the
/// entry's fields (the reward flag too) change on the main thread, in the order sent.
class MaxRewarded : public AbstractRewarded {
public:
    bool isInitialized = false;

protected:
    void SetUpNetworkRewardAds() override {}
    void LoadNetworkAd(const Entry& entry) override;
    void ShowNetworkAd(const Entry& entry) override;
    bool IsRewardedReadyToShow(const RewardedAdData& entry) override;

private:
    void RegisterHandlers();
    Entry EntryOf(const std::string& adUnitId) const;
};

} // namespace game
