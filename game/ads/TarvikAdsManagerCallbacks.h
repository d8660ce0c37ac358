#pragma once
// Every ad life-cycle event of the ads layer, one group per format, for tracking and for the
// game to listen to.

#include "game/ads/AdData.h"
#include "game/ads/AdEventList.h"

namespace game {

/// The current runtime's lists (Get()); each runtime starts with empty ones. Raised on the
/// main thread (the network's notifications reach it through ThreadDispatcher first).
struct TarvikAdsManagerCallbacks {
    struct BannerEvents {
        AdEventList<const AdData&> OnBannerLoadedEvent, OnBannerLoadedFailedEvent, OnBannerDisplayedEvent,
            OnBannerFailedToDisplayEvent, OnBannerClickedEvent, OnBannerPaidEvent, OnBannerClosedEvent;
    };
    struct OpenAdEvents {
        AdEventList<const AdData&> OnOpenAdLoadedEvent, OnOpenAdLoadedFailedEvent, OnOpenAdDisplayedEvent,
            OnOpenAdFailedToDisplayEvent, OnOpenAdClickedEvent, OnOpenAdPaidEvent, OnOpenAdClosedEvent;
    };
    struct InterstitialEvents {
        AdEventList<const AdData&> OnInterstitialLoadedEvent, OnInterstitialLoadedFailedEvent,
            OnInterstitialDisplayedEvent, OnInterstitialFailedToDisplayEvent, OnInterstitialClickedEvent,
            OnInterstitialPaidEvent, OnInterstitialClosedEvent;
    };
    struct RewardedEvents {
        AdEventList<const AdData&> OnRewardedLoadedEvent, OnRewardedLoadedFailedEvent, OnRewardedDisplayedEvent,
            OnRewardedFailedToDisplayEvent, OnRewardedClickedEvent, OnRewardedPaidEvent, OnRewardedClosedEvent,
            OnRewardedCompleteEvent;
    };
    struct CommonEvents {
        /// True when the loading state is entered, false when it is left.
        AdEventList<bool> OnToggleLoading;
    };

    BannerEvents Banner;
    OpenAdEvents OpenAd;
    InterstitialEvents Interstitial;
    RewardedEvents Rewarded;
    CommonEvents Common;

    static TarvikAdsManagerCallbacks& Get();
};

} // namespace game
