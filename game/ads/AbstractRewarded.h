#pragma once
// A small cache of rewarded ads per ad unit: loads the entries one after another with retries,
// shows a ready one (loading one first, within a time limit, when none is ready) and tells the
// caller afterwards whether the reward was earned — exactly once per accepted request.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/ads/AdData.h"

namespace game {

struct RewardedAdData {
    AdData Data{AdFormat::Rewarded};
    AdStatus Status = AdStatus::NotLoaded;
    int LoadRetryAttempts = 0;
    bool CanClaimReward = false;
    /// Between the show and the reset after it: a reward notification counts only then, so
    /// one arriving late can never pay for the next show of the entry.
    bool IsOnScreen = false;
    /// Called once with whether the reward was earned; holds the caller's callback and the
    /// layer's own follow-ups, in order.
    std::vector<std::function<void(bool)>> OnRewardedAdFinishedCallback;
};

/// On the network manager's object. The reward flag arrives separately from the close, in
/// either order, so after the close the slot waits up to REWARD_WAIT_SECONDS of real time for
/// it before answering. A request made while another is in progress is ignored (its callback
/// never runs). The network's notifications reach the On... handlers on the main thread.
class AbstractRewarded : public engine::Component {
public:
    using Entry = std::shared_ptr<RewardedAdData>;
    static constexpr float REWARD_WAIT_SECONDS = 0.5f;

    std::vector<Entry> rewardedAds;
    std::map<std::string, std::vector<Entry>> rewardedAdsDictionary;
    bool isSetuped = false;
    bool isShowingRewarded = false;
    bool isLoadingAds = false;

    void PreloadRewardedAds();
    void LoadReward(const PlacementId& placementID);
    void ShowRewarded(const PlacementId& placementID, std::function<void(bool)> rewardCallback);
    bool IsRewardedReadyToShow(const PlacementId& placementID);
    bool IsShowingRewarded() const { return isShowingRewarded; }
    Entry GetReadyRewardedAdData(const PlacementId& placementID);
    void ResetRewadedData(RewardedAdData& entry);

    // Main-thread handlers of the network's notifications, for one entry.
    void OnAdLoadedSuccessed(const Entry& entry);
    void OnAdLoadedFail(const Entry& entry);
    void OnAdOpenedSuccessed(const Entry& entry);
    void OnAdOpenedFail(const Entry& entry);
    void OnAdClicked(const Entry& entry);
    void OnAdPaid(const Entry& entry);
    void OnAdClosed(const Entry& entry);
    /// The network reports the reward for the entry's current show.
    void OnRewardReceived(const Entry& entry);

protected:
    virtual void SetUpNetworkRewardAds() = 0;
    virtual void LoadNetworkAd(const Entry& entry);
    virtual void ShowNetworkAd(const Entry& entry);
    virtual bool IsRewardedReadyToShow(const RewardedAdData& entry) = 0;

private:
    void BuildCache();
    engine::Coroutine LoadAll();
    engine::Coroutine LoadUnit(std::vector<Entry> entries);
    engine::Coroutine ShowSequence(PlacementId placementID, std::function<void(bool)> rewardCallback);
    engine::Coroutine WaitToFire(Entry entry);
    engine::Coroutine RetryLoad(Entry entry, float seconds);
    static void Finish(RewardedAdData& entry, bool earned);
};

} // namespace game
