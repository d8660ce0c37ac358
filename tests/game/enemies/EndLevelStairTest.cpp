// The stair ending: its multipliers, the pyramid's rows, the stair a pyramid wins, and the flight
// the real template builds.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/EndingTemplates.h"
#include "game/content/GameContent.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairController.h"

using game::EndLevelStair;
using game::StairType;

// From 1 to 5 by 0.2 is 20 steps, hence 21 stairs; ten more steps of 0.5 lead from 5.5 to 10,
// hence 31.
TEST(EndLevelStairRules, StairValuesRunByFifthsToFiveThenByHalvesToTen) {
    const std::vector<float> x5 = EndLevelStair::StairValuesFor(StairType::x5);
    const std::vector<float> x10 = EndLevelStair::StairValuesFor(StairType::x10);
    ASSERT_EQ(x5.size(), 21u);
    ASSERT_EQ(x10.size(), 31u);
    EXPECT_FLOAT_EQ(x5.front(), 1.0f);
    EXPECT_FLOAT_EQ(x5[1], 1.2f);
    EXPECT_FLOAT_EQ(x5.back(), 5.0f);
    // The longer flight begins with the whole shorter one, so the same stair pays the same on both
    // up to 5.
    for (size_t i = 0; i < x5.size(); ++i)
        EXPECT_FLOAT_EQ(x10[i], x5[i]) << i;
    EXPECT_FLOAT_EQ(x10[21], 5.5f);
    EXPECT_FLOAT_EQ(x10.back(), 10.0f);
    struct Case { float value; const char* text; };
    // One decimal is kept even for whole values, so 10 reads x10.0.
    for (const Case& c : {Case{1.0f, "x1.0"}, Case{1.2f, "x1.2"}, Case{4.8f, "x4.8"}, Case{5.0f, "x5.0"},
                          Case{7.5f, "x7.5"}, Case{10.0f, "x10.0"}})
        EXPECT_EQ(EndLevelStair::MultiplierText(c.value), c.text);
}

// Counted from the top, the first 2k rows hold k(k + 1) bodies. Six rows hold 12, so 13 bodies
// need a seventh row of 4; twenty hold 110 and the next row of 11 fills up at 121, so 122 need 22
// rows.
TEST(EndLevelStairRules, PyramidRowsAreOneOneTwoTwoFromTheTopWidestAtTheBottom) {
    struct Case {
        int bodies;
        std::vector<int> rows; // bottom first; empty: only the row count is checked
        size_t count;
    };
    const std::vector<Case> cases = {
        {1, {1}, 1},
        {2, {1, 1}, 2},
        {3, {2, 1, 1}, 3},
        {4, {2, 1, 1}, 3},
        {10, {3, 3, 2, 2, 1, 1}, 6},
        {12, {3, 3, 2, 2, 1, 1}, 6},
        {13, {4, 3, 3, 2, 2, 1, 1}, 7},
        {50, {}, 14},
        {121, {}, 21},
        {122, {}, 22},
        {256, {}, 31},
        {257, {}, 32},
    };
    for (const Case& c : cases) {
        const std::vector<int> rows = EndLevelStair::PyramidRowsFor(c.bodies);
        EXPECT_EQ(rows.size(), c.count) << c.bodies;
        if (!c.rows.empty()) {
            EXPECT_EQ(rows, c.rows) << c.bodies;
        }
        int sum = 0;
        for (int r : rows)
            sum += r;
        EXPECT_GE(sum, c.bodies) << c.bodies;
        // The bottom row comes first and is the widest. For 13 bodies the rows hold 16, and
        // without the front row of 4 they hold 12, which is too few, so 7 is the smallest count.
        EXPECT_LT(sum - rows.front(), c.bodies) << "one row fewer would not hold " << c.bodies;
    }
}

// The stair is the row count minus 2, kept at 0 or above: 10 bodies make 6 rows and land on stair
// 4, worth 1.8. The chest needs more rows than stairs: 31 rows on 31 stairs stop at stair 29,
// worth 9.5, while 32 rows reach stair 30 and the chest.
TEST(EndLevelStairRules, TheLastRowStandsOnTheStairBeforeItsOwnAndExtraRowsReachTheChest) {
    struct Case {
        int bodies;
        StairType type;
        float multiplier;
        bool chest;
    };
    const std::vector<Case> cases = {
        {1, StairType::x5, 1.0f, false},   // one row: index clamps at the bottom stair
        {2, StairType::x5, 1.0f, false},
        {10, StairType::x5, 1.8f, false},  // 6 rows, the last on stair 4
        {50, StairType::x5, 3.4f, false},  // 14 rows
        {121, StairType::x5, 4.8f, false}, // 21 rows on 21 stairs: stair 19
        {122, StairType::x5, 5.0f, true},  // 22 rows: over every stair
        {256, StairType::x10, 9.5f, false},
        {257, StairType::x10, 10.0f, true},
    };
    for (const Case& c : cases) {
        const std::vector<float> values = EndLevelStair::StairValuesFor(c.type);
        // Starts as the opposite of the expected answer, so the check fails if RewardIndexFor
        // leaves it unwritten.
        bool chest = !c.chest;
        const int index = EndLevelStair::RewardIndexFor(
            static_cast<int>(EndLevelStair::PyramidRowsFor(c.bodies).size()), static_cast<int>(values.size()), chest);
        // Asserted before the index is used, since a bad one would read outside `values`.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(values.size()));
        EXPECT_FLOAT_EQ(values[index], c.multiplier) << c.bodies;
        EXPECT_EQ(chest, c.chest) << c.bodies;
    }
}

TEST(EndLevelStairTemplate, BuildsItsLabelledNarrowingFlightOnceWithTheChestAfterTheTopStair) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    // Systems and content go in before Instantiate, which finds the templates by their registered
    // paths.
    game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    for (const char* path : {game::END_LEVEL_STAIR_TEMPLATE, game::END_LEVEL_STAIR_X10_TEMPLATE}) {
        engine::GameObject* root = rt.GetResources().Instantiate(path);
        ASSERT_NE(root, nullptr) << path;
        // Lets the ending build its flight by itself before the explicit call below.
        rt.RunFrames(2);
        auto* ending = root->GetComponent<EndLevelStair>();
        ASSERT_NE(ending, nullptr);
        // If this built a second flight, the stair count checked below would be too high.
        ending->SetUpStair(); // a second call builds nothing more
        const auto stairs = ending->GetStairs();
        const size_t n = ending->_stairType == StairType::x5 ? 21u : 31u;
        ASSERT_EQ(stairs.size(), n) << path;
        float lastWidth = 1e9f;
        for (size_t i = 0; i < n; ++i) {
            ASSERT_NE(stairs[i], nullptr);
            EXPECT_TRUE(stairs[i]->ActiveInHierarchy());
            auto* stair = stairs[i]->GetComponent<game::StairController>();
            ASSERT_NE(stair, nullptr);
            EXPECT_EQ(stair->_stairText->text, EndLevelStair::MultiplierText(ending->GetStairValues()[i]));
            const glm::vec3 local = stairs[i]->GetTransform().LocalPosition();
            // Stairs rise 1.6 and go back 2.7 each, so stair 20 stands at y = 32 and z = 54.
            EXPECT_NEAR(local.y, 1.6f * i, 1e-4f);
            EXPECT_NEAR(local.z, 2.7f * i, 1e-4f);
            const float width = stair->_stairModel->GetTransform().LocalScale().x;
            EXPECT_LT(width, lastWidth) << "each stair narrower than the one below";
            // However long the flight, no stair gets narrower than 6, half of 12.
            EXPECT_GE(width, 12.0f * 0.5f);
            lastWidth = width;
            EXPECT_FALSE(stair->_confetiEffectLeft->ActiveSelf());
            // The top stair takes the colour of the chest road it leads to; those below cycle
            // through the colour list, starting over when it ends.
            const engine::Color expected = i + 1 == n ? ending->_chestRoadColor
                                                      : ending->_stairColors[i % ending->_stairColors.size()];
            EXPECT_EQ(stair->GetStairColor(), expected) << i;
            // The colour is checked on the renderer as well as on the controller, because the
            // controller could hold the right one without applying it.
            EXPECT_EQ(stair->_stairModel->GetColor(engine::ColorProperty::Main), expected) << i;
        }
        EXPECT_EQ(stairs.back()->GetComponent<game::StairController>()->_stairText->text, n == 21 ? "x5.0" : "x10.0");
        const glm::vec3 road = ending->_chestRoad->GetTransform().Position();
        const glm::vec3 top = stairs.back()->GetTransform().Position();
        // The road's origin lies 0.4 above... that is, 1.6 up and 2.0 down from the top stair's,
        // so 0.4 below it, and half a stair depth, 1.35, further on.
        EXPECT_NEAR(road.y, top.y + 1.6f - 2.0f, 1e-3f);
        EXPECT_NEAR(road.z, top.z + 2.7f * 0.5f, 1e-3f);
        EXPECT_FALSE(ending->_chest->IsOpen());
        EXPECT_FALSE(ending->_chest->_chestOpenEffect->ActiveSelf());
    }
}
