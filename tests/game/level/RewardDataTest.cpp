/*
 * Checks the level numbering loop and the reward formulas with plain inputs, without loading a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

#include "game/level/LevelLoop.h"
#include "game/level/RewardData.h"
#include "game/progression/SaveManager.h"

using game::RewardData;

// The loop is 40 long: 40 stays 40, 41 returns to 1 and 121 is again 1. Zero passes through
// unchanged.
TEST(LevelLoop, NumbersPastTheLastLevelReplayTheLoop) {
    const int cases[][2] = {{0, 0}, {1, 1}, {40, 40}, {41, 1}, {79, 39}, {80, 40}, {81, 1}, {121, 1}};
    for (auto& c : cases)
        EXPECT_EQ(game::MapLevelIntoLoop(c[0]), c[1]) << "level " << c[0];
}

TEST(RewardData, StairRewardCountsUnitUpgradesAndTheChestBoundary) {
    engine::Runtime rt;
    // Upgrade level 2 adds 0.2 to the stair multiplier, which turns 5 into 5.2.
    game::SaveManager::PlayerUpgradeData().UnitUpgradeLevel = 2;
    struct Case {
        float units, multiplier;
        bool chest;
        float expected;
    };
    const Case cases[] = {
        {30, 5, false, 156}, // 30 x 5.2
        {30, 10, true, 806}, // 30 x 10.2 + the big chest
        {30, 6, true, 436},  // exactly 6 takes the small chest: 30 x 6.2 + 250
        {0, 1, false, 0},
    };
    for (const Case& c : cases) {
        RewardData r;
        r.BaseUnitCount = c.units;
        r.StairMultiplier = c.multiplier;
        r.IsReachedChest = c.chest;
        EXPECT_NEAR(r.GetStairRewardValue(), c.expected, 1e-3f) << c.units << " x " << c.multiplier;
    }
}

TEST(RewardData, BossRewardGrowsPerStage) {
    engine::Runtime rt;
    RewardData r;
    // The reward rises by 200 for every three levels.
    const int cases[][2] = {{3, 500}, {6, 700}, {9, 900}};
    for (auto& c : cases) {
        r.CurrentLevel = c[0];
        EXPECT_EQ(r.GetBossRewardValue(true), static_cast<float>(c[1])) << "level " << c[0];
    }
    // The level is still 9 here, yet a lost boss fight pays 50 rather than 900.
    EXPECT_EQ(r.GetBossRewardValue(false), 50.0f);
}
