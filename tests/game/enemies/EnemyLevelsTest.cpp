// Levels 11 and 12: their enemies come from the stage data, each through a registered template.
#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "engine/core/Resources.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/crowd/CharacterController.h"
#include "game/enemies/BossEndingRules.h"
#include "game/enemies/BreakBoardController.h"
#include "game/enemies/EnemyController.h"
#include "game/track/MultiplierGate.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageDataLoader.h"

namespace {

class EnemyLevels : public resulttest::ResultScreens {};

// Reads each level's stage file directly first, then plays the same level and compares the built
// scene with the expected table. A bad file or an unregistered template therefore fails before the
// scene opens, apart from faults in building the level.
TEST_F(EnemyLevels, LevelsElevenAndTwelvePlaceTheirEnemyGroupsAndEndAtTheBoss) {
    struct Expected {
        int level;
        std::vector<std::pair<std::string, int>> enemies; // identifier, size, in road order
    };
    // Both levels run in turn in the same runtime, so the exact group count further down also
    // fails if groups of level 11 were still present in level 12.
    for (const Expected& e : {Expected{11, {{"EnemyGroup", 12}, {"EnemyArcherGroup", 8}}},
                              Expected{12, {{"EnemyTower", 10}, {"EnemyGroup", 20}}}}) {
        game::StageData data;
        engine::LogCapture log;
        // The read has to report Loaded and also leave the captured log empty, so a file that
        // loads with a complaint still fails here.
        ASSERT_EQ(game::ReadStageData(rt.GetResources(), game::StageDataPath(e.level), data),
                  game::StageDataReadResult::Loaded);
        EXPECT_TRUE(log.Lines().empty()) << e.level;
        // Each ObjectID is looked up under "LevelObjects/", for example "LevelObjects/EnemyTower".
        // The level maker leaves out kinds it has no template for with just a warning, so this
        // check names the missing kind instead of leaving a short group count to explain.
        for (const auto& object : data.GetStageObjectsData())
            EXPECT_TRUE(rt.GetResources().HasTemplate("LevelObjects/" + object.ObjectID)) << object.ObjectID;

        // The saved level has to be set before the gameplay scene starts, because the session
        // builds the level found there. BuiltLevel then shows that no other level was built in its
        // place.
        game::SaveManager::PlayerProgressData().UnlockedLevel = e.level;
        game::PlaySceneController* session = StartGameplay();
        ASSERT_NE(session, nullptr);
        rt.RunFrames(3, FRAME);
        EXPECT_EQ(session->BuiltLevel(), e.level);
        auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
        ASSERT_NE(ending, nullptr);
        EXPECT_EQ(ending->IsBossFight(), e.level == 12) << "12 is a third level, 11 is not";
        // The ending has either boards or a boss: ten boards on level 11, none on level 12.
        EXPECT_EQ(ending->GetBoards().size(), e.level == 12 ? 0u : 10u);
        auto groups = rt.GetWorld().FindObjectsOfType<game::EnemyController>();
        // The expected table is in road order and the road runs along z, so sorting by z lines up
        // index i in both lists whatever order the world returns the groups in.
        std::sort(groups.begin(), groups.end(), [](auto* a, auto* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        // This has to stop the test on a mismatch, since the loop below uses the same index into
        // both lists.
        ASSERT_EQ(groups.size(), e.enemies.size()) << e.level;
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i]->_objectID, e.enemies[i].first);
            EXPECT_EQ(groups[i]->GetNumberOfStickman(), e.enemies[i].second);
            const bool tower = groups[i]->Owner().GetComponent<game::TowerStickmanGroup>() != nullptr;
            EXPECT_EQ(tower, e.enemies[i].first == "EnemyTower");
            // Only groups without a TowerStickmanGroup must also have as many living bodies as
            // their size; for a tower just the reported number is checked.
            if (!tower) {
                EXPECT_EQ(groups[i]->GetLivingBodies(), e.enemies[i].second);
            }
        }
    }
}

// The boss ending of levels 11 (boards) and 12 (the fight), with the road cleared so the
// whole crowd arrives.
struct BossCase {
    int level;
    // The size wanted before the run, counting the one body the crowd starts with.
    int crowd;
    bool fight;
};

// ResultScreens already brings the gtest fixture, so only the parameter interface is added to it.
class BossEnding : public resulttest::ResultScreens, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossEnding, TheGroupMarchesUntilNoStickmanIsLeftAndTheLevelIsWonOnce) {
    const BossCase c = GetParam();
    game::SaveManager::PlayerProgressData().UnlockedLevel = c.level;
    game::PlaySceneController* session = StartGameplay();
    ASSERT_NE(session, nullptr);
    for (auto* group : rt.GetWorld().FindObjectsOfType<game::EnemyController>())
        group->Owner().SetActive(false);
    for (auto* gate : rt.GetWorld().FindObjectsOfType<game::MultiplierGate>())
        gate->Owner().SetActive(false);
    // The session holds the crowd through a more general type; the cast reaches the concrete
    // controller whose counts are compared below.
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr);
    // The number is added to the one body already there: 19 more make the crowd of 20. The frames
    // that follow give the bodies time to appear.
    crowd->UpdateStickmanNumber(c.crowd - 1, true);
    rt.RunFrames(20, FRAME);
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->IsBossFight(), c.fight);
    auto* touch = rt.GetSystem<engine::TouchInput>();
    // The touch starts the run and is released after two frames without having moved, so the crowd
    // goes straight on by itself.
    touch->ScriptPointerDown(5, {270, 300});
    rt.RunFrames(2, FRAME);
    touch->ScriptPointerUp(5);
    ASSERT_TRUE(RunUntil([&] { return session->GetIfReachedEndLevel(); }, 60 * 40));
    // The count must be taken now, on arrival. The ending uses the crowd up, and by the time the
    // level has ended it reads 0.
    const int arrived = crowd->GetNumberOfStickman();
    ASSERT_TRUE(RunUntil([&] { return session->IsLevelEnded(); }, 60 * 40)) << "no stickman left, the level is won";
    EXPECT_EQ(ending->GetStartBodies(), arrived);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 0);
    const game::RewardData& reward = session->GetRewardData();
    EXPECT_TRUE(reward.IsWin);
    EXPECT_FLOAT_EQ(reward.BaseUnitCount, static_cast<float>(arrived));
    // The fight pays a fixed multiplier of 10, while the boards pay according to how many bodies
    // arrived.
    EXPECT_FLOAT_EQ(reward.StairMultiplier,
                    c.fight ? 10.0f : game::BossEndingRules::BoardMultiplierFor(arrived));
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1);
    EXPECT_EQ(analytics.Count("Gameplay_lose"), 0) << "the crowd's death after the end is no loss";
    rt.RunSeconds(2.0);
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1) << "won exactly once";
    // With all 20 arriving, the first four boards take 15 bodies and the remaining 5 reach board 4
    // without breaking it.
    if (!c.fight) {
        // Boards 0..3 absorb 1 + 2 + 4 + 8 and broke; the next absorbs the rest.
        const auto& boards = ending->GetBoards();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(boards[i]->IsBroken()) << i;
        EXPECT_FALSE(boards[4]->IsBroken());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BossEnding, ::testing::Values(BossCase{11, 20, false}, BossCase{12, 20, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
