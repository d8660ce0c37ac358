/*
 * Turns an ad format into its fixed text, which the tracking code sends as the impression's
 * format.
 */
#include "game/ads/AdTypes.h"

namespace game {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::CollasibleBanner:
        return "CollasibleBanner";
    case AdFormat::OpenAd:
        return "OpenAd";
    case AdFormat::Native:
        return "Native";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::InterstitialReward:
        return "InterstitialReward";
    case AdFormat::InterstitialSplash:
        return "InterstitialSplash";
    }
    // Reached only by a value outside the enumeration, such as an unlisted AdType number cast from
    // the settings.
    return "";
}

} // namespace game
