/*
 * Takes an interstitial from load to close through the mediation service. The first load
 * subscribes a listener for the whole interstitial format, and each load then requests the
 * record's unit. A notification is queued to the main thread, where its revenue or error, if it
 * has one to keep, is written to the record before the base class's handler runs. Readiness needs
 * both the service's word and an unexpired record.
 */
#include "game/ads/MaxInterstitial.h"

#include "engine/log/Log.h"
#include "game/ads/MaxAdInfoCopy.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

void MaxInterstitial::RegisterHandlers() {
    sdk::IMediationService* service = MediationSdk::Service();
    // The flag is set only once a service exists, so a load without one leaves registration to a
    // later load. After that, repeated calls do nothing.
    if (isInitialized || service == nullptr)
        return;
    isInitialized = true;
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    engine::Ref<MaxInterstitial> self = this;
    // Runs `handler` on the main thread while this slot lives.
    auto queue = [post, self](auto handler) {
        post([self, handler = std::move(handler)] {
            if (MaxInterstitial* slot = self.Get())
                handler(*slot);
        });
    };
    sdk::FullscreenAdListener listener;
    listener.onLoaded = [queue](const std::string&, const sdk::MediationAdInfo& info) {
        // Captured by copy: the service's reference is good only for the length of its own call,
        // and this action runs later.
        queue([info](MaxInterstitial& s) {
            // The record is filled first, so that the load handler sees this ad's revenue and
            // network rather than those of the ad before it.
            MaxAdInfoCopy::Loaded(s.interstitialAdData.Data, info);
            s.OnAdLoadedSuccessed();
        });
    };
    listener.onLoadFailed = [queue](const std::string&, const sdk::MediationError& error) {
        queue([error](MaxInterstitial& s) {
            MaxAdInfoCopy::Failed(s.interstitialAdData.Data, error);
            s.OnAdLoadedFail();
        });
    };
    listener.onDisplayed = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxInterstitial& s) { s.OnAdOpenedSuccessed(); });
    };
    listener.onDisplayFailed = [queue](const std::string&, const sdk::MediationError& error,
                                       const sdk::MediationAdInfo&) {
        queue([error](MaxInterstitial& s) {
            // Load and display failures share one field, so ErrorReason holds the text of
            // whichever came last.
            MaxAdInfoCopy::Failed(s.interstitialAdData.Data, error);
            s.OnAdOpenedFail();
        });
    };
    listener.onClicked = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxInterstitial& s) { s.OnAdClicked(); });
    };
    listener.onHidden = [queue](const std::string&, const sdk::MediationAdInfo&) {
        queue([](MaxInterstitial& s) { s.OnAdClosed(); });
    };
    listener.onRevenuePaid = [queue](const std::string&, const sdk::MediationAdInfo& info) {
        queue([info](MaxInterstitial& s) {
            // Leaves the loaded revenue as it was; only the impression's own revenue is replaced.
            MaxAdInfoCopy::Paid(s.interstitialAdData.Data, info);
            s.OnAdPaid();
        });
    };
    service->SetListener(sdk::MediationFormat::Interstitial, std::move(listener));
}

void MaxInterstitial::LoadNetworkInterstitial() {
    AbstractInterstitial::LoadNetworkInterstitial();
    // Must come before LoadAd(), or a quick answer could arrive with no listener to take it.
    RegisterHandlers();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->LoadAd(sdk::MediationFormat::Interstitial, PlacementText(interstitialAdData.Data.AdID));
    else
        engine::Log::Error("MaxInterstitial: no mediation service");
}

// Readiness is not checked here; a caller that needs it asks IsInterstitialFromNetworkReady()
// first.
void MaxInterstitial::ShowNetworkInterstitial() {
    AbstractInterstitial::ShowNetworkInterstitial();
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->ShowAd(sdk::MediationFormat::Interstitial, PlacementText(interstitialAdData.Data.AdID));
}

bool MaxInterstitial::IsInterstitialFromNetworkReady() {
    sdk::IMediationService* service = MediationSdk::Service();
    // An ad the service still holds is refused once its time is up. With ExpiredTime at 500, a
    // clock of 499 passes and 500 does not.
    return service != nullptr &&
           service->IsAdReady(sdk::MediationFormat::Interstitial, PlacementText(interstitialAdData.Data.AdID)) &&
           AdClock::Now() < interstitialAdData.Data.ExpiredTime;
}

} // namespace game
