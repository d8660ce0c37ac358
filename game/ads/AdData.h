#pragma once
// The record of one ad slot: which placement and unit it serves, what the network reported
// about its revenue, how long it took to load, and when it goes stale.

#include <optional>
#include <string>

#include "game/ads/AdTypes.h"

namespace game {

/// Owned by the format component that made it, replaced when that component resets its slot.
/// Times are seconds of the game's real (unscaled) clock, AdClock::Now(). Written on the main
/// thread only: the network's notifications hand their values over through the dispatcher.
struct AdData {
    std::string PlacementID = "not_set";
    std::optional<std::string> AdID; ///< the network's ad unit id; empty optional = none
    AdFormat Format = AdFormat::Interstitial;
    std::string PrecisionType;
    double RevenueInitMicros = 0.0;
    double RevenueMicros = 0.0;
    std::string AdSourceID = "unknown";
    std::string AdSourceName = "unknown";
    double LoadTime = 0.0; ///< milliseconds from request to load
    std::string ErrorReason = "unknown";
    std::string RevenueBoosterCheck = "false";
    std::string RevenueSource = "unknown";
    std::string SdkType = "default";
    double RequestTime = 0.0;
    double ExpiredTime = 0.0;

    AdData() = default;
    explicit AdData(AdFormat format);
    bool HasAdID() const { return AdID.has_value() && !AdID->empty(); }
};

/// The clock of the ads layer: the current runtime's real (unscaled) time in seconds, which
/// headless runs keep on their virtual clock. 0 with no runtime.
struct AdClock {
    static double Now();
};

} // namespace game
