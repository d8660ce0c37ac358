/*
 * Doubles the retry wait per failure up to the limit: limit 6 and 9 attempts give 64 seconds.
 */
#include "game/ads/AdsSettings.h"

#include <algorithm>
#include <cmath>

namespace game {

float RetryDelaySeconds(int limit, int attempts) {
    return std::pow(2.0f, static_cast<float>(std::min(limit, attempts)));
}

} // namespace game
