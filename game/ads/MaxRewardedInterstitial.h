#pragma once
// The rewarded-interstitial slot of the MAX network manager: held for a later format, with no
// operations yet.

#include "engine/core/Component.h"

namespace game {

class MaxRewardedInterstitial : public engine::Component {};

} // namespace game
