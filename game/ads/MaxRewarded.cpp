/*
 * Serves several rewarded units through a single listener. Because the service subscribes by
 * format and not by unit, each notification carries its unit id, and the queued action uses it to
 * find the entry whose record it updates and hands to the base class. Loading registers the
 * listener once and then requests the entry's unit; showing and the readiness check work on the
 * entry they are given.
 */
#include "game/ads/MaxRewarded.h"

#include "game/ads/MaxAdInfoCopy.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

// A linear search; if two entries share a unit id, the first one receives all of that unit's
// notifications. Null when no entry matches.
AbstractRewarded::Entry MaxRewarded::EntryOf(const std::string& adUnitId) const {
    for (const Entry& entry : rewardedAds)
        if (entry->Data.AdID == adUnitId)
            return entry;
    return nullptr;
}

void MaxRewarded::RegisterHandlers() {
    sdk::IMediationService* service = MediationSdk::Service();
    // One registration covers every entry, so loading a second unit finds the flag set and goes
    // straight to its request.
    if (isInitialized || service == nullptr)
        return;
    isInitialized = true;
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    engine::Ref<MaxRewarded> self = this;
    auto queue = [post, self](const std::string& unit, auto handler) {
        // The unit id is copied and the entry looked up only when the action runs, so the search
        // sees the list as it is then. A notification for a unit no longer listed, or for a
        // destroyed component, is dropped.
        post([self, unit, handler = std::move(handler)] {
            if (MaxRewarded* slot = self.Get())
                if (Entry entry = slot->EntryOf(unit))
                    handler(*slot, entry);
        });
    };
    sdk::FullscreenAdListener listener;
    listener.onLoaded = [queue](const std::string& unit, const sdk::MediationAdInfo& info) {
        queue(unit, [info](MaxRewarded& s, const Entry& e) {
            // Writes only to the matching entry's record, so units that load at the same time do
            // not overwrite each other's revenue.
            MaxAdInfoCopy::Loaded(e->Data, info);
            s.OnAdLoadedSuccessed(e);
        });
    };
    listener.onLoadFailed = [queue](const std::string& unit, const sdk::MediationError& error) {
        queue(unit, [error](MaxRewarded& s, const Entry& e) {
            MaxAdInfoCopy::Failed(e->Data, error);
            s.OnAdLoadedFail(e);
        });
    };
    listener.onDisplayed = [queue](const std::string& unit, const sdk::MediationAdInfo&) {
        queue(unit, [](MaxRewarded& s, const Entry& e) { s.OnAdOpenedSuccessed(e); });
    };
    listener.onDisplayFailed = [queue](const std::string& unit, const sdk::MediationError& error,
                                       const sdk::MediationAdInfo&) {
        queue(unit, [error](MaxRewarded& s, const Entry& e) {
            // The reason goes into the entry before its handler runs, as with a failed load.
            MaxAdInfoCopy::Failed(e->Data, error);
            s.OnAdOpenedFail(e);
        });
    };
    listener.onClicked = [queue](const std::string& unit, const sdk::MediationAdInfo&) {
        queue(unit, [](MaxRewarded& s, const Entry& e) { s.OnAdClicked(e); });
    };
    listener.onHidden = [queue](const std::string& unit, const sdk::MediationAdInfo&) {
        queue(unit, [](MaxRewarded& s, const Entry& e) { s.OnAdClosed(e); });
    };
    listener.onRevenuePaid = [queue](const std::string& unit, const sdk::MediationAdInfo& info) {
        queue(unit, [info](MaxRewarded& s, const Entry& e) {
            MaxAdInfoCopy::Paid(e->Data, info);
            s.OnAdPaid(e);
        });
    };
    // The reward has its own notification, apart from the one for closing; OnAdClosed() alone does
    // not say that it was earned.
    listener.onRewardReceived = [queue](const std::string& unit, const sdk::MediationAdInfo&) {
        queue(unit, [](MaxRewarded& s, const Entry& e) { s.OnRewardReceived(e); });
    };
    service->SetListener(sdk::MediationFormat::Rewarded, std::move(listener));
}

void MaxRewarded::LoadNetworkAd(const Entry& entry) {
    AbstractRewarded::LoadNetworkAd(entry);
    // Subscribing precedes the request, so the answer to the very first load is heard.
    RegisterHandlers();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->LoadAd(sdk::MediationFormat::Rewarded, PlacementText(entry->Data.AdID));
}

void MaxRewarded::ShowNetworkAd(const Entry& entry) {
    AbstractRewarded::ShowNetworkAd(entry);
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->ShowAd(sdk::MediationFormat::Rewarded, PlacementText(entry->Data.AdID));
}

// Judges one entry only: another unit being ready does not count. The service must hold an ad for
// this unit and the entry's own expiry must lie in the future.
bool MaxRewarded::IsRewardedReadyToShow(const RewardedAdData& entry) {
    sdk::IMediationService* service = MediationSdk::Service();
    return service != nullptr && service->IsAdReady(sdk::MediationFormat::Rewarded, PlacementText(entry.Data.AdID)) &&
           AdClock::Now() < entry.Data.ExpiredTime;
}

} // namespace game
