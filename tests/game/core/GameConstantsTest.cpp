/*
 * Pins the values that path building, physics layers and level pacing rest on. Fixed constants are
 * read directly, while the changeable ones come through accessor functions that return references
 * into the current engine::Runtime, so tests using those accessors construct a runtime first.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"

using game::GameConstants;

TEST(GameConstants, ResourcePathsAreBuiltFromThePrefixes) {
    engine::Runtime rt;
    EXPECT_EQ(GameConstants::STAGEDATA_PATH() + std::to_string(3), "LevelData2/StageData_Lv_3");
    EXPECT_EQ(GameConstants::STAGEOBJECT_PATH + std::string("Gate"), "LevelObjects/Gate");
    // Theme indices start at 0, so the last one is MAX_THEME_DATA - 1; the expected suffix 3 also
    // pins the count at 4.
    EXPECT_EQ(GameConstants::THEME_DATA_PATH + std::to_string(GameConstants::MAX_THEME_DATA - 1),
              "LevelThemeData/Theme_data_3");
}

TEST(GameConstants, PhysicsLayersAreDistinctAndFitAMask) {
    const int layers[] = {GameConstants::GROUND_LAYER,        GameConstants::PLAYER_LAYER,
                          GameConstants::PLAYER_WEAPON_LAYER, GameConstants::ENEMYLAYER,
                          GameConstants::ENEMYWEAPON,         GameConstants::Range_PAD_LAYER,
                          GameConstants::PLAYER_MAIN_LAYER};
    unsigned mask = 0;
    for (int layer : layers) {
        // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so these
        // assertions end the test before the shift.
        ASSERT_GE(layer, 0);
        ASSERT_LT(layer, 32);
        EXPECT_EQ(mask & (1u << layer), 0u) << "layer " << layer << " used twice";
        mask |= 1u << layer;
    }
}

TEST(GameConstants, RunTimeValuesCanChangeAndBeResetAndBelongToTheirRuntime) {
    engine::Runtime rt;
    GameConstants::LEVELS_PER_BOSS() = 5;
    {
        // The inner runtime is current only inside this block, so the outer 5 must reappear
        // afterwards.
        engine::Runtime other;
        EXPECT_EQ(GameConstants::LEVELS_PER_BOSS(), 3) << "another runtime has its own values";
    }
    EXPECT_EQ(GameConstants::LEVELS_PER_BOSS(), 5);
    GameConstants::LEVELS_PER_THEME() = 2;
    GameConstants::STAGEDATA_PATH() = "Other/";
    GameConstants::ResetRunTimeValues();
    EXPECT_EQ(GameConstants::LEVELS_PER_BOSS(), 3);
    EXPECT_EQ(GameConstants::LEVELS_PER_THEME(), 6);
    EXPECT_EQ(GameConstants::STAGEDATA_PATH(), "LevelData2/StageData_Lv_");
    EXPECT_LE(GameConstants::START_LOOP_LEVEL, GameConstants::MAX_LEVEL);
}
