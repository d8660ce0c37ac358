// The boss ending's numbers: which levels fight, what the boards absorb, what the wins pay.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/core/GameConstants.h"
#include "game/enemies/BossEndingRules.h"
#include "game/enemies/BreakBoardController.h"
#include "game/level/IStickmanBody.h"

using game::BossEndingRules;

namespace {

class CountedBody : public game::IStickmanBody {
public:
    void MoveToStair() override {}
    void StopAtChest() override {}
    void SetStickmanRun(bool) override {}
    // The flag is ignored, so a call with false counts as a death too.
    void SetStickmanDie(bool) override { ++deaths; }
    void AttackByBoss() override { ++deaths; }
    // Read from the counter, so a body reports itself dead from the moment of the killing call.
    bool GetDieStatus() const override { return deaths > 0; }
    void Fall() override {}
    void Jump(float) override {}
    bool CheckIfGrounded() const override { return true; }
    bool GetIsJumping() const override { return false; }
    int deaths = 0;
};

TEST(BossEndingRules, EveryThirdLevelFightsTheBossAndTheOthersMarchThroughBoards) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    const int perBoss = game::GameConstants::LEVELS_PER_BOSS();
    // The level lists below are written for 3; with another setting they would mean nothing, so
    // the test stops here.
    ASSERT_EQ(perBoss, 3);
    for (int level : {3, 6, 9, 12, 42})
        EXPECT_TRUE(BossEndingRules::IsBossFight(level, perBoss)) << level;
    for (int level : {0, 1, 2, 4, 5, 7, 8, 10, 11, 41})
        EXPECT_FALSE(BossEndingRules::IsBossFight(level, perBoss)) << level;
    EXPECT_FALSE(BossEndingRules::IsBossFight(6, 0)) << "no division by a zero setting";
}

TEST(BossEndingRules, TheBoardMultiplierIsTheRoundedLogarithmHalvesToEven) {
    struct Case { int bodies; float multiplier; };
    // The steps fall where the base-2 logarithm passes a half: log2(11) is 3.46 and gives 3,
    // log2(12) is 3.58 and gives 4, log2(22) is 4.46 and gives 4, log2(23) is 4.52 and gives 5.
    // Zero and negative counts have no logarithm and pay 0.
    for (const Case& c : {Case{-3, 0.0f}, Case{0, 0.0f}, Case{1, 0.0f}, Case{2, 1.0f}, Case{3, 2.0f}, Case{10, 3.0f},
                          Case{11, 3.0f}, Case{12, 4.0f}, Case{16, 4.0f}, Case{22, 4.0f}, Case{23, 5.0f},
                          Case{1000, 10.0f}})
        EXPECT_FLOAT_EQ(BossEndingRules::BoardMultiplierFor(c.bodies), c.multiplier) << c.bodies;
    EXPECT_FLOAT_EQ(BossEndingRules::BOSS_WIN_MULTIPLIER, 10.0f);
}

TEST(BreakBoards, BoardIAbsorbsTwoToTheIThenBreaksUnderTheNextWhoWalksOn) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    for (int index : {0, 1, 2, 3}) {
        auto* board = rt.GetWorld().CreateGameObject("Board")->AddComponent<game::BreakBoardController>();
        const int absorbs = BossEndingRules::BoardBreakValue(index);
        EXPECT_EQ(absorbs, 1 << index);
        board->SetValue(absorbs, index, 4);
        // Enough bodies to go past the break. At index 2 the board absorbs 4 of 7: bodies 0 to 3
        // die, body 4 breaks it and lives, and body 5 meets a board already broken.
        std::vector<CountedBody> bodies(absorbs + 3);
        for (auto& b : bodies)
            board->Absorb(b);
        // Exactly one death: a body killed twice by the board would fail here as well.
        for (int i = 0; i < absorbs; ++i)
            EXPECT_EQ(bodies[i].deaths, 1) << "board " << index << " body " << i;
        EXPECT_EQ(bodies[absorbs].deaths, 0) << "the one that breaks the board lives";
        EXPECT_TRUE(board->IsBroken());
        EXPECT_EQ(bodies[absorbs + 1].deaths, 0) << "a broken board stops nobody";
    }
}

} // namespace
