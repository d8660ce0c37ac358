/*
 * Keeps a cache of rewarded ads, several records per ad unit, and plays them one at a time.
 * LoadAll starts one LoadUnit per unit and waits for the pass to end, while the network's handlers
 * move each record between its states. ShowRewarded runs ShowSequence, which takes a ready record
 * or loads and waits for one up to a time limit, then stores the callbacks in it. OnAdClosed leads
 * to WaitToFire, which settles whether the reward was earned, answers the callbacks, clears the
 * record and starts the next load. isLoadingAds and isShowingRewarded keep a second pass or show
 * from starting.
 */
#include "game/ads/AbstractRewarded.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/NetworkFactory.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"

namespace game {

namespace {
// In seconds; how long a loaded ad counts as fresh, measured from the moment it loaded.
constexpr double ONE_HOUR = 3600.0;

RewardedSettingData Settings() {
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    return manager != nullptr ? manager->RewardedSetting() : RewardedSettingData{};
}

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Takes the reward flag only to fit the callback list, so that the loading state ends together
// with the show, whatever its result.
void LeaveLoading(bool) {
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance())
        manager->ToggleLoading(false);
}
} // namespace

// Builds the records once; later calls return at once, so a changed cache size or unit list is not
// picked up. With 2 units and 3 ads per unit it makes 6 records, numbered "0" to "2" within each
// unit.
void AbstractRewarded::BuildCache() {
    if (isSetuped)
        return;
    isSetuped = true;
    int perUnit = Settings().RewardedCacheAds();
    for (const std::string& unit : NetworkFactory::GetRewardedAdIDs()) {
        // A unit listed twice gets one set of records; a second set would replace the first in the
        // dictionary while the first stayed in rewardedAds.
        if (rewardedAdsDictionary.count(unit))
            continue;
        std::vector<Entry> list;
        for (int i = 0; i < perUnit; ++i) {
            auto entry = std::make_shared<RewardedAdData>();
            entry->Data.PlacementID = std::to_string(i);
            entry->Data.AdID = unit;
            list.push_back(entry);
            // Both containers share the same record, so a status set through the unit's list is
            // seen by LoadAll, which polls the flat one.
            rewardedAds.push_back(entry);
        }
        rewardedAdsDictionary[unit] = list;
    }
}

void AbstractRewarded::PreloadRewardedAds() {
    if (isLoadingAds)
        return;
    BuildCache();
    // Comes after the cache is built and before the first load, so the network setup can find the
    // records and is in place when requests start.
    SetUpNetworkRewardAds();
    StartCoroutine(LoadAll());
}

// The placement serves only the log line; a pass goes over the records of all units. The first
// call also builds the cache, by way of PreloadRewardedAds.
void AbstractRewarded::LoadReward(const PlacementId& placementID) {
    engine::Log::Info("Is Currenty Loading Reward ad_" + PlacementText(placementID) + ":" +
                      (isLoadingAds ? "True" : "False"));
    if (isLoadingAds)
        return;
    if (isSetuped)
        StartCoroutine(LoadAll());
    else
        PreloadRewardedAds();
}

engine::Coroutine AbstractRewarded::LoadAll() {
    isLoadingAds = true;
    // Each unit gets its own coroutine, so units load side by side while the ads within a unit
    // load one after another.
    for (auto& [unit, list] : rewardedAdsDictionary)
        StartCoroutine(LoadUnit(list));
    for (;;) {
        co_await engine::WaitForSeconds(0.1);
        bool loading = false;
        // Only IsLoading holds the pass open. A record waiting for its retry does not count, so a
        // long retry delay does not block new passes.
        for (const auto& entry : rewardedAds)
            loading = loading || entry->Status == AdStatus::IsLoading;
        if (!loading)
            break;
    }
    isLoadingAds = false;
}

// Takes the list by value, so the coroutine holds its own shared pointers across the waits.
engine::Coroutine AbstractRewarded::LoadUnit(std::vector<Entry> entries) {
    for (const Entry& entry : entries) {
        // An entry waiting for its retry is left to it (its record never loaded, so it would
        // otherwise read as stale and load twice at once).
        if (entry->Status == AdStatus::WaitedToBeloaded)
            continue;
        // A loaded ad is kept until its hour is over. One that loaded at 1000 s expires at 4600 s:
        // it is kept at 4600 and requested again at 4601.
        if (entry->Status != AdStatus::NotLoaded && AdClock::Now() <= entry->Data.ExpiredTime)
            continue;
        LoadNetworkAd(entry);
        // Holds back the unit's next request until this one is answered, by success or failure.
        while (entry->Status == AdStatus::IsLoading)
            co_await engine::WaitForSecondsRealtime(0.1);
    }
}

// Bookkeeping only; no request is sent here. LoadUnit and LoadAll wait on IsLoading without a time
// limit, so one of the two load handlers has to move the record on.
void AbstractRewarded::LoadNetworkAd(const Entry& entry) {
    engine::Log::Info("Request_Load_RewardedAd_" + entry->Data.PlacementID);
    entry->Status = AdStatus::IsLoading;
    entry->Data.RequestTime = AdClock::Now();
}

void AbstractRewarded::ShowNetworkAd(const Entry& entry) {
    engine::Log::Info("Show_RewardedAd_" + entry->Data.PlacementID);
    entry->IsOnScreen = true;
    // Drops a reward flag left from before, so only a reward reported during this show can count.
    entry->CanClaimReward = false;
}

// A placement is mapped to its unit; without one the first configured unit is used. An unknown
// unit gives null, with no fallback to another unit's ads.
AbstractRewarded::Entry AbstractRewarded::GetReadyRewardedAdData(const PlacementId& placementID) {
    PlacementId unit = placementID ? NetworkFactory::GetNetWorkAdID(placementID) : std::nullopt;
    if (!placementID) {
        std::vector<std::string> units = NetworkFactory::GetRewardedAdIDs();
        if (!units.empty())
            unit = units.front();
    }
    if (!unit)
        return nullptr;
    auto it = rewardedAdsDictionary.find(*unit);
    if (it == rewardedAdsDictionary.end())
        return nullptr;
    for (const Entry& entry : it->second)
        if (entry->Status == AdStatus::Loaded && IsRewardedReadyToShow(*entry))
            return entry;
    return nullptr;
}

// Runs the same search as a show would, so a yes means a record was available at this moment; it
// is not reserved.
bool AbstractRewarded::IsRewardedReadyToShow(const PlacementId& placementID) {
    return GetReadyRewardedAdData(placementID) != nullptr;
}

// Leaves the unit and placement in place, so the record can be loaded again as it is. NotLoaded
// alone is enough to make LoadUnit request it, whatever ExpiredTime says.
void AbstractRewarded::ResetRewadedData(RewardedAdData& entry) {
    entry.OnRewardedAdFinishedCallback.clear();
    entry.Status = AdStatus::NotLoaded;
    entry.LoadRetryAttempts = 0;
    entry.CanClaimReward = false;
    entry.IsOnScreen = false;
}

void AbstractRewarded::OnRewardReceived(const Entry& entry) {
    // The flag stays set after the ad closes until ResetRewadedData, so a reward reported during
    // the wait in WaitToFire is still accepted.
    if (entry->IsOnScreen)
        entry->CanClaimReward = true;
    else
        engine::Log::Warning("RewardAd" + entry->Data.PlacementID + ": a reward outside a show is ignored");
}

void AbstractRewarded::ShowRewarded(const PlacementId& placementID, std::function<void(bool)> rewardCallback) {
    engine::Log::Info("Request_Show_Reward_" + PlacementText(placementID));
    if (isShowingRewarded)
        return;
    // Set before the sequence starts, so it covers the wait for a load as well as the ad itself.
    // The failed path of ShowSequence, OnAdOpenedFail and WaitToFire clear it.
    isShowingRewarded = true;
    StartCoroutine(ShowSequence(placementID, std::move(rewardCallback)));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
engine::Coroutine AbstractRewarded::ShowSequence(PlacementId placementID, std::function<void(bool)> rewardCallback) {
    // The caller's callback first, then the layer's own follow-ups.
    std::vector<std::function<void(bool)>> callbacks;
    if (rewardCallback)
        callbacks.push_back(std::move(rewardCallback));
    bool isLoadingShown = false;
    TarvikAdsManager* manager = TarvikAdsManager::Instance();
    Entry entry = GetReadyRewardedAdData(placementID);
    if (!entry) {
        engine::Log::Warning("No Reward Ad Fround, Try Load new reward ad");
        if (manager != nullptr && manager->CanConnectToInternet()) {
            manager->ToggleLoading(true);
            callbacks.push_back(LeaveLoading);
            isLoadingShown = true;
            // Does nothing when a pass is already running; the loop below then picks up what that
            // pass loads.
            LoadReward(placementID);
            float timeout = static_cast<float>(AdsRemoteConfigManager::AD_LOAD_TIME_OUT());
            // Looks for a ready ad every 0.1 s of real time and stops at the first one. A limit of
            // 5 s gives about 50 looks.
            while (timeout > 0.0f) {
                co_await engine::WaitForSecondsRealtime(0.1);
                timeout -= 0.1f;
                entry = GetReadyRewardedAdData(placementID);
                if (entry)
                    break;
            }
        }
    }
    if (entry) {
        engine::Log::Warning("Loaded Reward Ad Fround, Show Reward Ad");
        // Skipped if the wait above already turned the loading state on, so LeaveLoading is queued
        // once for the show.
        if (!isLoadingShown && manager != nullptr) {
            manager->ToggleLoading(true);
            callbacks.push_back(LeaveLoading);
        }
        // From here the record owns the callbacks, and the handler that ends the show answers them
        // through Finish.
        for (auto& callback : callbacks)
            entry->OnRewardedAdFinishedCallback.push_back(std::move(callback));
        // Replaces the cache number, such as "0", with the caller's placement, so the show's
        // events and log lines carry it.
        entry->Data.PlacementID = PlacementText(placementID);
        ShowNetworkAd(entry);
        co_return;
    }
    // No ad could be shown, so the callbacks hear false here; they were never handed to a record.
    for (auto& callback : callbacks)
        callback(false);
    isShowingRewarded = false;
    LeaveLoading(false);
    engine::Log::Warning("Show rewarded ad " + PlacementText(placementID) + " fails. No ad loaded yet.");
}

// Empties the record's list before the calls, so a callback that leads to a change of that list
// does not disturb the loop.
void AbstractRewarded::Finish(RewardedAdData& entry, bool earned) {
    auto callbacks = std::move(entry.OnRewardedAdFinishedCallback);
    entry.OnRewardedAdFinishedCallback.clear();
    for (auto& callback : callbacks)
        callback(earned);
}

void AbstractRewarded::OnAdLoadedSuccessed(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedLoadedEvent.Raise(entry->Data);
    entry->Status = AdStatus::Loaded;
    entry->LoadRetryAttempts = 0;
    // Milliseconds from seconds: requested at 1000 and loaded at 1002.5 gives 2500.
    entry->Data.LoadTime = (AdClock::Now() - entry->Data.RequestTime) * 1000.0;
    entry->Data.ExpiredTime = AdClock::Now() + ONE_HOUR;
    engine::Log::Info("Rewarded_Ad_Loaded_" + entry->Data.PlacementID + "_Successed_In: " +
                      std::to_string(static_cast<long long>(entry->Data.LoadTime)));
}

void AbstractRewarded::OnAdLoadedFail(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedLoadedFailedEvent.Raise(entry->Data);
    RewardedSettingData settings = Settings();
    if (settings.ReloadIfLoadedFail) {
        // Marks the record as taken by its retry, which makes LoadUnit pass over it and avoids two
        // requests for one record.
        entry->Status = AdStatus::WaitedToBeloaded;
        ++entry->LoadRetryAttempts;
        float t = RetryDelaySeconds(settings.LoadFailedRetryAttempts, entry->LoadRetryAttempts);
        StartCoroutine(RetryLoad(entry, t));
        engine::Log::Error("RewardAd" + entry->Data.PlacementID + "_Loaded_ Failed. Retry_after_" + OneDecimal(t) +
                           "_Second");
    } else {
        entry->Status = AdStatus::NotLoaded;
        entry->LoadRetryAttempts = 0;
        engine::Log::Error("RewardAd" + entry->Data.PlacementID + "_Loaded_ Failed. Stop retrying.");
    }
}

// Holds the record by value through the delay and then loads it directly, since LoadUnit skips
// records in this state.
engine::Coroutine AbstractRewarded::RetryLoad(Entry entry, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    LoadNetworkAd(entry);
}

void AbstractRewarded::OnAdOpenedSuccessed(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedDisplayedEvent.Raise(entry->Data);
}

// Ends the show without the wait of WaitToFire. ShowNetworkAd cleared the reward flag, so the
// callbacks hear false unless a reward came in since.
void AbstractRewarded::OnAdOpenedFail(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedFailedToDisplayEvent.Raise(entry->Data);
    isShowingRewarded = false;
    Finish(*entry, entry->CanClaimReward);
    ResetRewadedData(*entry);
    LoadReward(entry->Data.PlacementID);
}

void AbstractRewarded::OnAdClicked(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedClickedEvent.Raise(entry->Data);
}

void AbstractRewarded::OnAdPaid(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedPaidEvent.Raise(entry->Data);
}

// Does not answer the callbacks yet, because the network may report the reward only after the
// close.
void AbstractRewarded::OnAdClosed(const Entry& entry) {
    TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedClosedEvent.Raise(entry->Data);
    StartCoroutine(WaitToFire(entry));
}

engine::Coroutine AbstractRewarded::WaitToFire(Entry entry) {
    float timeout = REWARD_WAIT_SECONDS;
    // Ends as soon as the reward is in, and does not wait at all if it came before the close. With
    // a limit of 1 s there would be about 20 checks.
    while (!entry->CanClaimReward && timeout > 0.0f) {
        co_await engine::WaitForSecondsRealtime(0.05);
        timeout -= 0.05f;
    }
    // Cleared before the callbacks run, so one that asks for another rewarded ad is not turned
    // away by ShowRewarded.
    isShowingRewarded = false;
    bool earned = entry->CanClaimReward;
    Finish(*entry, earned);
    if (earned)
        TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedCompleteEvent.Raise(entry->Data);
    // Last use of the finished show: it wipes the reward flag and callbacks read above, and makes
    // the record eligible for the load that follows.
    ResetRewadedData(*entry);
    LoadReward(entry->Data.PlacementID);
}

} // namespace game
