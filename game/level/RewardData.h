#pragma once
// What a level's ending reports and the result screens pay out.

#include <string>

namespace game {

enum class EndLevelType { classic = 0, boss = 1 };

/// "classic" or "boss", as the debug log and analytics name them.
const char* EndLevelTypeName(EndLevelType type);

/// Filled by the endings, passed by reference to the result screens. The four reward amounts
/// are configuration values of the gameplay scene.
struct RewardData {
    bool IsWin = false;
    int CurrentLevel = 0;
    EndLevelType GameEndLevelType = EndLevelType::classic;
    bool ReachedEndLevel = false;
    float BaseUnitCount = 0.0f; ///< stickmen counted for the reward
    int BonusUnit = 0;          ///< bonus stickmen of a boss ending
    float StairMultiplier = 1.0f;
    bool IsReachedChest = false;

    float _x5ChestReward = 250.0f;  ///< chest bonus when the last multiplier is 6 or less
    float _x10ChestReward = 500.0f; ///< chest bonus when the last multiplier is above 6
    float _bossWinReward = 500.0f;
    float _bossLoseReward = 50.0f;

    /// Coins of a classic win: units x (multiplier + 0.1 per saved unit upgrade), plus the
    /// chest bonus when the chest was reached.
    float GetStairRewardValue() const;
    /// Coins of a boss ending: the consolation when lost; else 500 + 200 per stage - 200.
    float GetBossRewardValue(bool isWin) const;
};

} // namespace game
