// The whole classic ending, headless: the real gameplay scene of level 0, its real crowd and its
// stair ending, up to the win screen paying the reward the pyramid earned.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "game/crowd/CharacterController.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/RewardChestController.h"
#include "game/level/LevelMaker.h"
#include "game/screens/WinClassicSceneController.h"

namespace {

struct ClimbCase {
    // Total crowd size before the run, including the body that is there from the start.
    int crowd;
    // Whether a crowd of this size climbs far enough to open the chest.
    bool chest;
};

class StairEndingScenario : public resulttest::ResultScreens, public ::testing::WithParamInterface<ClimbCase> {};

// Plays one crowd from the first touch to the paid reward. The expected row count, reward index
// and multiplier are worked out from the number that arrived, using the ending's own static
// helpers, and compared with what the session, the ending and the save report.
TEST_P(StairEndingScenario, ACrowdClimbsLevelZeroWinsOnceAndTheWinScreenPaysItsReward) {
    const ClimbCase c = GetParam();
    game::SaveManager::PlayerProgressData().UnlockedLevel = 0;
    // A starting balance other than zero shows that the reward is added to the coins and does not
    // replace them.
    game::SaveManager::PlayerInventoryData().Coin = 40.0f;
    game::PlaySceneController* session = StartGameplay();
    ASSERT_NE(session, nullptr);
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr);
    crowd->UpdateStickmanNumber(c.crowd - 1, true);
    rt.RunFrames(20, FRAME);
    ASSERT_EQ(crowd->GetNumberOfStickman(), c.crowd);
    auto* ending = dynamic_cast<game::EndLevelStair*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr) << "level 0 ends on the stairs";

    auto* touch = rt.GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(99, {270, 300});
    rt.RunFrames(2, FRAME);
    touch->ScriptPointerUp(99);
    ASSERT_TRUE(RunUntil([&] { return session->GetIfReachedEndLevel(); }, 60 * 40));
    // Taken at the ending's trigger, this count is the basis of every expected value below.
    const int arrived = crowd->GetNumberOfStickman();
    // At most two bodies may be lost, so a crowd of 50 has to arrive with 48 or more.
    EXPECT_GT(arrived, c.crowd - 3) << "a straight road costs (almost) nobody";

    game::WinClassicSceneController* win = nullptr;
    // Waits until the win screen exists and is also the top controller, since the button tapped
    // later belongs to it.
    ASSERT_TRUE(RunUntil([&] {
        win = Find<game::WinClassicSceneController>();
        return win != nullptr && game::Manager::TopController() == win;
    }, 60 * 20)) << "the ending reports the win and the classic win screen opens";

    const std::vector<float> values = game::EndLevelStair::StairValuesFor(game::StairType::x5);
    bool chest = false;
    const int rows = static_cast<int>(game::EndLevelStair::PyramidRowsFor(arrived).size());
    // RewardIndexFor also writes its chest argument, which is why chest starts false and is
    // compared only after this call. The 21 is the same stair limit that bounds the position check
    // below.
    const int index = game::EndLevelStair::RewardIndexFor(rows, 21, chest);
    EXPECT_EQ(chest, c.chest);
    const game::RewardData& reward = session->GetRewardData();
    EXPECT_TRUE(reward.IsWin);
    EXPECT_EQ(reward.IsReachedChest, c.chest);
    EXPECT_FLOAT_EQ(reward.BaseUnitCount, static_cast<float>(arrived));
    EXPECT_FLOAT_EQ(reward.StairMultiplier, values[index]);
    EXPECT_EQ(ending->GetRewardIndex(), index);
    EXPECT_EQ(ending->_chest->IsOpen(), c.chest);
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1) << "won exactly once";
    // Winning level 0 unlocks the next one.
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 1);

    // Each row left behind stands at its stop line, at its own stair's height.
    const auto& formation = ending->GetFormation();
    // Stops the test on a mismatch, because formation and sizes are both indexed up to rows below.
    ASSERT_EQ(static_cast<int>(formation.size()), rows);
    const std::vector<int> sizes = game::EndLevelStair::PyramidRowsFor(arrived);
    int held = 0;
    for (int k = 0; k < rows; ++k) {
        EXPECT_EQ(static_cast<int>(formation[k].size()), sizes[k]) << "row " << k << " is complete";
        held += sizes[k];
    }
    EXPECT_EQ(ending->GetExtraBodies(), held - arrived) << "extra bodies fill the bottom row";
    EXPECT_EQ(ending->GetNumberOfStickmans(), arrived) << "and are not counted";
    const float firstStair = ending->_stairsParent->GetTransform().LocalPosition().z;
    // Positions are checked only for the first 21 rows; a taller pyramid has rows beyond the
    // stairs.
    for (int k = 0; k < std::min(rows, 21); ++k)
        for (const auto& link : formation[k]) {
            engine::GameObject* body = link.Get();
            ASSERT_NE(body, nullptr);
            // The local positions below are only meaningful if the body hangs directly under the
            // ending, so the parent is checked first.
            ASSERT_EQ(body->GetTransform().Parent(), &ending->GetTransform())
                << "row " << k << " under " << (body->GetTransform().Parent() ? body->GetTransform().Parent()->Owner().Name() : "none");
            const glm::vec3 local = body->GetTransform().LocalPosition();
            // Each row is 2.7 further along and 1.6 higher, and stops 2.35 before its stair. Row 2
            // stands at firstStair + 5.4 - 2.35 = firstStair + 3.05, at height 3.2.
            EXPECT_NEAR(local.z, firstStair + 2.7f * k - (2.7f * 0.5f + 1.0f), 1e-3f) << "row " << k;
            EXPECT_NEAR(local.y, 1.6f * k, 1e-3f) << "row " << k;
        }

    const float expected = reward.GetStairRewardValue();
    // The reward is bodies times multiplier, with a flat 250 added after the multiplication when
    // the chest was reached.
    EXPECT_FLOAT_EQ(expected, arrived * values[index] + (c.chest ? 250.0f : 0.0f));
    rt.RunSeconds(1.5); // the count-up
    underScreen = session;
    // Tapped twice on purpose: the coin checks below allow for one payment only, so a second one
    // would fail them.
    DoubleTap(win->_nextLevelButton.Get());
    ASSERT_NE(NextLevelLoaded(), nullptr);
    EXPECT_NEAR(game::SaveManager::PlayerInventoryData().Coin, 40.0f + expected, 0.01f);
    EXPECT_NEAR(SavedCoins(), 40.0f + expected, 0.01f) << "the reward is saved";
}

INSTANTIATE_TEST_SUITE_P(Crowds, StairEndingScenario, ::testing::Values(ClimbCase{50, false}, ClimbCase{140, true}),
                         [](const auto& info) { return "Crowd" + std::to_string(info.param.crowd); });

} // namespace
