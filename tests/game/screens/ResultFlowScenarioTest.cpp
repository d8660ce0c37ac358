// The whole game, headless, with nothing stubbed: a level lost and a level won end on the real
// result screens, whose buttons (tapped through touch input and the UI system) pay, save and
// load the next gameplay scene.
#include <gtest/gtest.h>

#include "game/crowd/CharacterController.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/ResultScreenTestKit.h"
#include "game/screens/WinClassicSceneController.h"

using resulttest::ResultScreens;

// Loses by emptying the crowd in a running level, so that the session itself has to notice the
// defeat and open the screen.
TEST_F(ResultScreens, AWipedOutCrowdEndsOnTheLoseScreenAndTryAgainReplaysTheLevel) {
    game::SaveManager::PlayerProgressData().UnlockedLevel = 2;
    game::SaveManager::PlayerInventoryData().Coin = 120.0f;
    // Puts 120 in the stored record before the level starts. The same figure at the end shows that
    // a loss without a boss neither pays nor costs coins.
    game::SaveManager::SavePlayerInventory();
    game::PlaySceneController* session = StartGameplay();
    ASSERT_NE(session, nullptr);
    // The cast gives null if the session holds some other implementation, so it doubles as a check
    // that the real crowd is in play.
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr) << "the real crowd";
    auto* touch = rt.GetSystem<engine::TouchInput>();
    // This touch starts the level, as the assertion after it confirms. Tap numbers its fingers
    // from 1 upwards, so 99 stays clear of them.
    touch->ScriptPointerDown(99, {270.0f, 300.0f});
    rt.RunFrames(3);
    touch->ScriptPointerUp(99);
    rt.RunSeconds(0.5);
    ASSERT_TRUE(session->IsLevelStarted());
    // Passing the negated count removes everyone, whatever size the level started with: a crowd of
    // 5 would get -5.
    crowd->UpdateStickmanNumber(-crowd->GetNumberOfStickman(), true);

    auto* lose = static_cast<game::LoseSceneController*>(nullptr);
    // Finding the controller is not enough, because the object can exist before the screen stack
    // has put it on top.
    ASSERT_TRUE(RunUntil([&] {
        lose = Find<game::LoseSceneController>();
        return lose != nullptr && game::Manager::TopController() == lose;
    })) << "the real lose screen opens over the level";
    EXPECT_TRUE(session->IsLevelEnded());
    EXPECT_FLOAT_EQ(lose->FinalReward(), 0.0f) << "level 2 has no boss";
    rt.RunSeconds(0.5);
    // The session opened this screen, not the fixture's Open, so the handle must be set by hand.
    // Left unset, it would not rule out the old scene, and NextLevelLoaded could return the level
    // just lost as the replay.
    underScreen = session;
    Tap(lose->_tryAgainButton.Get());
    game::PlaySceneController* replay = NextLevelLoaded();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->BuiltLevel(), 2) << "the same level again";
    EXPECT_EQ(game::SaveManager::PlayerProgressData().TimePlayedPerLevel, 2) << "the retry is counted";
    EXPECT_FLOAT_EQ(SavedCoins(), 120.0f);
    EXPECT_EQ(Find<game::LoseSceneController>(), nullptr);
}

TEST_F(ResultScreens, ABossLostAtTheBossPaysItsConsolationAndSavesItWithTheReplay) {
    game::SaveManager::PlayerProgressData().UnlockedLevel = 3;
    game::PlaySceneController* session = StartGameplay();
    ASSERT_NE(session, nullptr);
    // The end must be reached before the level is lost. Losing a boss level on the road gives the
    // normal variant and no coins.
    session->PlayerReachEndLevel();
    session->LoseLevel();
    game::LoseSceneController* lose = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        lose = Find<game::LoseSceneController>();
        return lose != nullptr && game::Manager::TopController() == lose;
    }));
    EXPECT_TRUE(lose->IsBossVariant());
    // Looks at the last vibration only, so earlier ones from the level itself would not matter.
    EXPECT_EQ(sounds.vibrations.back(), engine::HapticPreset::Failure);
    rt.RunSeconds(0.5);
    underScreen = session;
    Tap(lose->_tryAgainButton.Get());
    game::PlaySceneController* replay = NextLevelLoaded();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->BuiltLevel(), 3);
    // The test sets no starting coins, so the consolation is the whole balance, both live and
    // stored.
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 50.0f);
    EXPECT_FLOAT_EQ(SavedCoins(), 50.0f);
}

TEST_F(ResultScreens, AWonLevelEndsOnTheClassicWinScreenWhichPaysOnceAndLoadsTheNextLevel) {
    game::SaveManager::PlayerProgressData().UnlockedLevel = 1;
    game::SaveManager::PlayerInventoryData().Coin = 40.0f;
    game::PlaySceneController* session = StartGameplay();
    ASSERT_NE(session, nullptr);
    // A reference to the session's own reward data, so these edits change the object that WinLevel
    // is then given.
    game::RewardData& reward = session->GetRewardData();
    reward.IsWin = true;
    reward.BaseUnitCount = 30.0f;
    reward.StairMultiplier = 2.0f; // 60 coins
    session->WinLevel(reward);
    game::WinClassicSceneController* win = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        win = Find<game::WinClassicSceneController>();
        return win != nullptr && game::Manager::TopController() == win;
    })) << "the real classic win screen opens over the level";
    // Winning unlocks level 2 before any button is pressed. The same check after the double tap
    // makes sure that the button doesn't advance it again.
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 2);
    // Leaves time for the displayed reward to reach its final 60 before the text is read.
    rt.RunSeconds(1.5);
    EXPECT_EQ(win->_rewardText->text, "60");
    EXPECT_EQ(win->_textUnlock->text, "33%");
    underScreen = session;
    // Both clicks reach the button. Paying on each would give 40 + 60 + 60 = 160 instead of the
    // 100 expected below.
    DoubleTap(win->_nextLevelButton.Get());
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 2);
    game::PlaySceneController* next = NextLevelLoaded();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->BuiltLevel(), 2) << "on to the next level";
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 100.0f) << "paid exactly once";
    EXPECT_FLOAT_EQ(SavedCoins(), 100.0f);
    // Checks the handover too: the new session must read the inventory after the payment, not
    // before it.
    EXPECT_FLOAT_EQ(next->GetPlayerData()->GetCoin(), 100.0f) << "the new level's player data starts from it";
    EXPECT_EQ(sounds.Count("CoinFly"), 20);
}
