/*
 * Binds the app-open slot to the mediation service. Loading subscribes to the app-open format once
 * and requests the record's unit; showing hands the same unit back to the service. What the
 * service reports is queued through the dispatcher, copied into openAdData where needed, and
 * passed to the base class's handler in the same action, so the handler never sees a half-updated
 * record.
 */
#include "game/ads/MaxOpenAd.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdInfoCopy.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

void MaxOpenAd::RegisterHandlers() {
    sdk::IMediationService* service = MediationSdk::Service();
    // Guards against subscribing twice. With no service the flag is left unset, so the next load
    // can still subscribe.
    if (isInitialized || service == nullptr)
        return;
    isInitialized = true;
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    engine::Ref<MaxOpenAd> self = this;
    // The handler is moved into the queued action, which owns it until it runs. If the slot has
    // been destroyed in the meantime, nothing is called.
    auto queue = [post, self](auto handler) {
        post([self, handler = std::move(handler)] {
            if (MaxOpenAd* slot = self.Get())
                handler(*slot);
        });
    };
    sdk::FullscreenAdListener listener;
    listener.onLoaded = [queue](const std::string&, const sdk::MediationAdInfo& info) {
        queue([info](MaxOpenAd& s) {
            // Sets both revenue fields from the load, before the impression is paid; Paid() later
            // replaces only RevenueMicros.
            MaxAdInfoCopy::Loaded(s.openAdData.Data, info);
            s.OnOpenAdLoaded();
        });
    };
    listener.onLoadFailed = [queue](const std::string&, const sdk::MediationError& error) {
        queue([error](MaxOpenAd& s) {
            engine::Log::Info("OPEN LOAD FAIL");
            MaxAdInfoCopy::Failed(s.openAdData.Data, error);
            s.OnOpenAdLoadedFailed();
        });
    };
    listener.onDisplayed = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxOpenAd& s) { s.OnAdOpened(); });
    };
    listener.onDisplayFailed = [queue](const std::string&, const sdk::MediationError& error,
                                       const sdk::MediationAdInfo&) {
        queue([error](MaxOpenAd& s) {
            // ErrorReason is written before the handler, so that whatever the handler passes on
            // already carries the reason.
            MaxAdInfoCopy::Failed(s.openAdData.Data, error);
            s.OnAdOpenedFail();
        });
    };
    listener.onClicked = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxOpenAd& s) { s.OnAdClicked(); });
    };
    listener.onHidden = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxOpenAd& s) { s.OnAdClosed(); });
    };
    listener.onRevenuePaid = [queue](const std::string&, const sdk::MediationAdInfo& info) {
        // The information is held by value, since tracking reads it in a later main-thread action
        // rather than during the service's call.
        queue([info](MaxOpenAd& s) {
            MaxAdInfoCopy::Paid(s.openAdData.Data, info);
            s.OnAdPaid();
        });
    };
    service->SetListener(sdk::MediationFormat::AppOpen, std::move(listener));
}

// The listener is in place before the request goes out, so its result cannot be missed. With no
// service the base class's step still runs, but nothing is requested and no notification will
// follow.
void MaxOpenAd::LoadNetworkOpenAd() {
    AbstractOpenAd::LoadNetworkOpenAd();
    RegisterHandlers();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->LoadAd(sdk::MediationFormat::AppOpen, PlacementText(openAdData.Data.AdID));
}

void MaxOpenAd::ShowNetworkOpenAd() {
    AbstractOpenAd::ShowNetworkOpenAd();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->ShowAd(sdk::MediationFormat::AppOpen, PlacementText(openAdData.Data.AdID));
}

bool MaxOpenAd::IsOpenAdFromNetworkReady() {
    sdk::IMediationService* service = MediationSdk::Service();
    // The null check comes first, so a missing service means not ready. The expiry comparison is
    // strict: at exactly ExpiredTime the ad no longer counts as ready.
    return service != nullptr && service->IsAdReady(sdk::MediationFormat::AppOpen, PlacementText(openAdData.Data.AdID)) &&
           AdClock::Now() < openAdData.Data.ExpiredTime;
}

} // namespace game
