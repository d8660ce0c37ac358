#include "game/enemies/BossEndingRules.h"

#include <algorithm>
#include <cmath>

namespace game {

bool BossEndingRules::IsBossFight(int unlockedLevel, int levelsPerBoss) {
    return levelsPerBoss > 0 && unlockedLevel > 0 && unlockedLevel % levelsPerBoss == 0;
}

float BossEndingRules::BoardMultiplierFor(int bodies) {
    if (bodies < 1)
        return 0.0f; // log of nothing: no boards passed, no multiplier
    const float log2 = std::log(static_cast<float>(bodies)) / std::log(2.0f);
    return std::nearbyint(log2); // the default rounding mode sends halves to the even neighbour
}

int BossEndingRules::BoardBreakValue(int index) {
    return 1 << std::clamp(index, 0, 30);
}

} // namespace game
