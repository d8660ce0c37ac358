/*
 * Stamps a new ad record with the ads clock, so its request and expiry times start out equal.
 */
#include "game/ads/AdData.h"

#include "engine/core/Runtime.h"

namespace game {

AdData::AdData(AdFormat format) : Format(format) {
    RequestTime = ExpiredTime = AdClock::Now();
}

double AdClock::Now() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->GetTime().UnscaledTime() : 0.0;
}

} // namespace game
