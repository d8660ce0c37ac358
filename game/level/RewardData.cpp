/*
 * Turns the reported ending into coins; only the stair reward also reads saved progress.
 */
#include "game/level/RewardData.h"

#include "game/core/GameConstants.h"
#include "game/progression/SaveManager.h"

namespace game {

const char* EndLevelTypeName(EndLevelType type) {
    return type == EndLevelType::boss ? "boss" : "classic";
}

float RewardData::GetStairRewardValue() const {
    float upgrades = static_cast<float>(SaveManager::PlayerUpgradeData().UnitUpgradeLevel);
    // 20 units at multiplier 3 without upgrades give 60; the default chest makes it 310.
    float value = BaseUnitCount * (StairMultiplier + upgrades * GameConstants::INCOME_MULTIPLIER_FACTOR);
    if (IsReachedChest)
        value += StairMultiplier > 6.0f ? _x10ChestReward : _x5ChestReward;
    return value;
}

float RewardData::GetBossRewardValue(bool isWin) const {
    if (!isWin)
        return _bossLoseReward;
    // Whole-number division: levels 3 to 5 pay the base, 6 pays 200 more, 1 and 2 pay 200 less.
    return _bossWinReward + 200.0f * static_cast<float>(CurrentLevel / 3) - 200.0f;
}

} // namespace game
