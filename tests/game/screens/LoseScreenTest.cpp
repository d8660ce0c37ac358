// The lose screen on the real game content: its two variants, try again, the interstitial.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/LoseSceneChangePlayer.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/ResultScreenTestKit.h"

using game::LoseSceneController;
using resulttest::ResultScreens;

// Runs the four pairings of level type and reached end through one fixture. The reward data is
// filled in by the test, so the variant doesn't depend on which level the gameplay scene loaded.
TEST_F(ResultScreens, TheLoseScreenPaysTheConsolationOnlyForABossLostAtTheBoss) {
    struct Case {
        game::EndLevelType type;
        bool reachedEnd;
        float coins;
        engine::HapticPreset vibration;
        bool bossVariant;
    };
    const Case cases[] = {
        {game::EndLevelType::boss, true, 50.0f, engine::HapticPreset::Failure, true},
        {game::EndLevelType::boss, false, 0.0f, engine::HapticPreset::LightImpact, false},
        {game::EndLevelType::classic, true, 0.0f, engine::HapticPreset::LightImpact, false},
        {game::EndLevelType::classic, false, 0.0f, engine::HapticPreset::LightImpact, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::EndLevelTypeName(c.type)) + (c.reachedEnd ? " at the end" : " on the road"));
        StartGameplay();
        // Vibrations are cleared for each case but sounds are not, which is why the sound counts
        // below grow from case to case.
        sounds.vibrations.clear();
        // Read anew on each pass, since the 50 coins of the first case stay in the inventory for
        // the later ones.
        const float before = game::SaveManager::PlayerInventoryData().Coin;
        // Open passes the address of this object and not a copy, so it stays in scope for as long
        // as the pass uses the screen.
        game::RewardData reward;
        reward.GameEndLevelType = c.type;
        reward.ReachedEndLevel = c.reachedEnd;
        auto* screen = Open<LoseSceneController>("LoseScene", reward);
        ASSERT_NE(screen, nullptr);
        rt.RunSeconds(0.5);
        EXPECT_FLOAT_EQ(screen->FinalReward(), c.coins);
        EXPECT_EQ(screen->_rewardText->text, c.coins > 0.0f ? "50" : "0");
        EXPECT_EQ(sounds.vibrations, (std::vector<engine::HapticPreset>{c.vibration}));
        // The loop variable refers into the array, so the subtraction gives the case's index: 1
        // sound is expected in the first case and 4 in the last.
        EXPECT_EQ(sounds.Count("Lose"), 1 + static_cast<int>(&c - cases));
        EXPECT_EQ(screen->IsBossVariant(), c.bossVariant);
        EXPECT_EQ(screen->_bossLoseTitle->ActiveInHierarchy(), c.bossVariant);
        EXPECT_EQ(screen->_normalLoseTitle->ActiveInHierarchy(), !c.bossVariant);
        EXPECT_EQ(screen->_bossLoseReward->ActiveInHierarchy(), c.bossVariant);
        EXPECT_FLOAT_EQ(screen->_buttonUI->GetTransform().LocalScale().x, 1.0f) << "the panels scaled in";

        // Two presses in one frame (the second would be the stack's input blocker's to stop
        // once the reload starts).
        screen->TryAgainButtonFunction();
        screen->TryAgainButtonFunction();
        // Compares the live inventory right after both presses. A second payment would show as 100
        // in the first case.
        EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin - before, c.coins) << "paid once";
        ASSERT_NE(NextLevelLoaded(), nullptr) << "try again replays";
        // Reads the stored record instead of the live one. SavedCoins gives -1 when nothing was
        // ever stored, so even a case that pays 0 needs a saved inventory to pass.
        EXPECT_FLOAT_EQ(SavedCoins() - before, c.coins);
    }
    // Eight presses over four screens. A press that is ignored must not sound either.
    EXPECT_EQ(sounds.Count("ButtonUI"), 4) << "one per screen, not per tap";
}

TEST_F(ResultScreens, TryAgainSavesTheConsolationBeforeAnInterstitialAndReplaysWhenItCloses) {
    resulttest::ScriptedAds ads;
    ads.interstitialAllowed = true;
    // Makes the fake service keep the closing callback in pendingInterstitial instead of calling
    // it inside ShowInterstitial. Otherwise the ad would be over within the tap and there would be
    // no waiting state to check.
    ads.answerAtOnce = false;
    game::Ads::SetService(&ads);
    game::RewardData reward;
    reward.GameEndLevelType = game::EndLevelType::boss;
    reward.ReachedEndLevel = true;
    auto* screen = Open<LoseSceneController>("LoseScene", reward);
    ASSERT_NE(screen, nullptr);
    // Read after the screen is open, so the 50 measured below must come from the tap and not from
    // opening the screen.
    const float before = game::SaveManager::PlayerInventoryData().Coin;
    rt.RunSeconds(0.5);
    Tap(screen->_tryAgainButton.Get());
    EXPECT_EQ(ads.interstitials, (std::vector<std::string>{"301"}));
    EXPECT_FLOAT_EQ(SavedCoins() - before, 50.0f) << "saved before the ad, which the player may leave the game in";
    // A second in which a replay that didn't wait for the ad would replace the gameplay scene that
    // Open stored in underScreen.
    rt.RunSeconds(1.0);
    EXPECT_EQ(game::PlaySceneController::Instance(), underScreen.Get()) << "the level waits for the ad";
    EXPECT_EQ(Find<LoseSceneController>(), screen);
    // Plays the part of the ad closing, which is what lets the replay start.
    ads.pendingInterstitial();
    ASSERT_NE(NextLevelLoaded(), nullptr);
    // Still 50 in total: the ad's closing callback must not pay the consolation again.
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin - before, 50.0f);
    // The service was set to the address of a local, so it is withdrawn before that local goes out
    // of scope.
    game::Ads::SetService(nullptr);
}

TEST_F(ResultScreens, TheLoseScreenShowsTheCurrentStagesCharacterAndIgnoresTheBackKey) {
    // Set before Open, which starts the gameplay scene for the saved level when none is up.
    game::SaveManager::PlayerProgressData().UnlockedLevel = 5; // stage 1
    game::RewardData reward;
    auto* screen = Open<LoseSceneController>("LoseScene", reward);
    ASSERT_NE(screen, nullptr);
    auto* player = screen->Owner().GetComponentInChildren<game::LoseSceneChangePlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->images.size(), 1u);
    const game::PlayerDataAsset* roster = game::PlayerDataAsset::Instance();
    ASSERT_NE(roster, nullptr);
    // Compares with the roster entry for stage 1, the stage of level 5, so a screen that kept a
    // default picture would fail unless the names happened to match.
    EXPECT_EQ(player->images[0]->sprite.name, roster->ForStage(1)->normalSprite);
    EXPECT_FALSE(game::CharacterPictures::IsSilhouette(player->images[0]->sprite)) << "the drawn character";
    EXPECT_TRUE(player->images[0]->sprite.Valid());
    // Calls the back handler directly, then gives it ten frames to act. The screen must still be
    // the same object and must not have begun to end.
    game::Manager::OnKeyBack();
    rt.RunFrames(10);
    EXPECT_EQ(Find<LoseSceneController>(), screen);
    EXPECT_FALSE(screen->IsSceneEnded());
}
