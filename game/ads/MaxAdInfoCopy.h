#pragma once
// How the MAX bindings copy the network's ad information into an ad record.

#include "game/ads/AdData.h"
#include "sdk/mediation/IMediationService.h"

namespace game {

/// Called on the main thread, inside the action a notification queued.
struct MaxAdInfoCopy {
    /// Loaded: precision, both revenue fields (micros), unit and network name.
    static void Loaded(AdData& data, const sdk::MediationAdInfo& info);
    /// Revenue paid: precision, the impression's revenue (micros; the banner also sets the
    /// loaded revenue), unit, network name, and the source "Max".
    static void Paid(AdData& data, const sdk::MediationAdInfo& info, bool banner = false);
    static void Failed(AdData& data, const sdk::MediationError& error) { data.ErrorReason = error.message; }
};

} // namespace game
