// The two win screens on the real game content: count-up, unlock progress, the boss arrow,
// rewarded ads and the coin payout that ends in the next level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CommonFunctions.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/scenes/LoadingController.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/ResultScreenTestKit.h"
#include "game/screens/WinBossSceneController.h"
#include "game/screens/WinClassicSceneController.h"

using game::WinBossSceneController;
using game::WinClassicSceneController;
using resulttest::ResultScreens;

namespace {

/// A classic win paying `coins`: that many stickmen on the x1 step, no upgrades, no chest.
game::RewardData ClassicReward(float coins) {
    game::RewardData reward;
    reward.IsWin = true;
    reward.BaseUnitCount = coins;
    reward.StairMultiplier = 1.0f;
    return reward;
}

/// A boss win of level 3: 500 + 200 x 1 - 200 = 500 coins.
game::RewardData BossReward() {
    game::RewardData reward;
    reward.IsWin = true;
    reward.CurrentLevel = 3;
    reward.GameEndLevelType = game::EndLevelType::boss;
    reward.ReachedEndLevel = true;
    return reward;
}

} // namespace

// Stickmen times the stair multiplier, 2450 x 1, is the whole reward, so the label has to climb
// from below a thousand into the "k" format and both styles of number get checked.
TEST_F(ResultScreens, TheClassicRewardCountsUpOnScreenAndEndsOnTheRewardInTheShortFormat) {
    game::RewardData reward = ClassicReward(2450.0f);
    auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->FinalReward(), 2450.0f);
    std::vector<std::string> seen;
    for (int i = 0; i < 150; ++i) {
        // The text is read before the frame runs, so the first entry is what the screen shows on
        // opening. Only a change is recorded, so a text standing still for many frames takes one
        // entry, and a count of one for "2.45k" means the label never left it again.
        const std::string& now = screen->_rewardText->text;
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        rt.Frame(FRAME);
    }
    ASSERT_GE(seen.size(), 20u) << "the number climbs in many visible steps";
    EXPECT_EQ(seen.back(), "2.45k");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "2.45k"), 1) << "it ends there and stays";
    // The starting "0" is left out on purpose. It has no 'k' either and would satisfy the search
    // even if the label jumped straight into thousands.
    EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](const std::string& s) { return s.find('k') == std::string::npos && s != "0"; }),
              seen.end())
        << "values below a thousand are shown as whole numbers on the way";
}

TEST_F(ResultScreens, TheNextCharactersUnlockFollowsTheSavedLevelWithinItsStage) {
    const game::PlayerDataAsset* roster = game::PlayerDataAsset::Instance();
    ASSERT_NE(roster, nullptr);
    // The rows follow stages of three levels. UnlockedLevel 8 means level 7 was won: (7 - 1) / 3
    // is stage 2, so the next character is entry 3, and level 7 is the first of its stage, so the
    // fill is 1/3. UnlockedLevel 7 means level 6, the last of stage 1, was won, so entry 2 is
    // full.
    struct Case {
        int unlockedLevel; ///< as the screen opens: the level after the won one
        int entry;
        float fill;
        bool unlocked;
        // The share is cut, not rounded, so two thirds reads "66%". Null marks the unlocked rows,
        // where the percent label is hidden and its text isn't compared.
        const char* percent;
    };
    const Case cases[] = {
        {2, 1, 1.0f / 3.0f, false, "33%"},
        {3, 1, 2.0f / 3.0f, false, "66%"},
        {4, 1, 1.0f, true, nullptr}, // the third level of stage 0 was won
        {7, 2, 1.0f, true, nullptr},
        {8, 3, 1.0f / 3.0f, false, "33%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("UnlockedLevel " + std::to_string(c.unlockedLevel));
        StartGameplay();
        // The level goes in before Open because the screen works out its entry and fill from the
        // saved level and not from the reward, which is the same in each row.
        game::SaveManager::PlayerProgressData().UnlockedLevel = c.unlockedLevel; // as a win leaves it
        game::RewardData reward = ClassicReward(10.0f);
        auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
        ASSERT_NE(screen, nullptr);
        rt.RunSeconds(2.2); // the fill takes 2 s
        EXPECT_EQ(screen->ShownRosterEntry(), c.entry);
        EXPECT_EQ(screen->_nextBoss->sprite.name, roster->ForStage(c.entry)->normalSprite);
        EXPECT_EQ(screen->_backgroundNextBoss->sprite.name, roster->ForStage(c.entry)->normalSprite);
        EXPECT_NEAR(screen->_nextBoss->fillAmount, c.fill, 1e-4f);
        // The glow and the unlock text appear together, and the percent label is their opposite,
        // so exactly one of the two texts is visible in either state.
        EXPECT_EQ(screen->_holo->ActiveInHierarchy(), c.unlocked);
        EXPECT_EQ(screen->_textUnlock2->Owner().ActiveInHierarchy(), c.unlocked);
        EXPECT_EQ(screen->_textUnlock->Owner().ActiveInHierarchy(), !c.unlocked);
        if (c.unlocked)
            EXPECT_EQ(screen->_textUnlock2->text, "已解锁新角色!");
        else
            EXPECT_EQ(screen->_textUnlock->text, c.percent);
        // The character's own picture, drawn from its SVG source at its native 300 x 450.
        EXPECT_FALSE(game::CharacterPictures::IsSilhouette(screen->_nextBoss->sprite));
        ASSERT_TRUE(screen->_nextBoss->sprite.Valid());
        EXPECT_EQ(screen->_nextBoss->sprite.PixelWidth(), 300);
        EXPECT_EQ(screen->_nextBoss->GetRectTransform()->sizeDelta, glm::vec2(300, 450));
        EXPECT_EQ(screen->_nextBoss->color, engine::Color::White()) << "a picture keeps its own colours";
    }
}

TEST_F(ResultScreens, NextPaysTheRewardThroughTwentyArrivingCoinsOnceAndLoadsTheNextLevel) {
    // A balance that isn't zero shows that the payout adds to what the player has: 100 + 400 must
    // end at 500.
    game::SaveManager::PlayerInventoryData().Coin = 100.0f;
    game::RewardData reward = ClassicReward(400.0f);
    auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(1.5); // the buttons are in
    // The two taps and the direct call make three attempts to claim. The single "ButtonUI" sound,
    // the 20 coins and the final 500 below show that only the first one counted.
    DoubleTap(screen->_nextLevelButton.Get());
    screen->NextLevel(); // nor does pressing it again
    EXPECT_TRUE(screen->IsPayoutStarted());
    game::UiParticleEffect* coins = screen->_coinCollectedEffect.Get();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->ParticleCount(), 20u);
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 100.0f) << "nothing is paid before a coin arrives";

    // Each arrival pays a twentieth, and the coins close in on the counter as they fly.
    std::vector<float> totals;
    // A distance can't be negative, so -1 means no homing coin has been seen yet. If none ever
    // homes in, the value stays -1 and the check for more than 100 fails.
    float firstDistance = -1.0f, lastDistance = -1.0f;
    // The limit of 200 frames stops a coin that never lands from hanging the test; the arrival
    // count after the loop then reports the failure.
    while (coins->ArrivedCount() < 20 && totals.size() < 200) {
        rt.Frame(FRAME);
        const float paid = game::SaveManager::PlayerInventoryData().Coin - 100.0f;
        // Each coin is worth 400 / 20 = 20, so after 7 arrivals exactly 140 must have been added.
        // Checking this on every frame ties the balance to the arrivals and not to a timer.
        EXPECT_NEAR(paid, 20.0f * static_cast<float>(coins->ArrivedCount()), 1e-3f);
        totals.push_back(paid);
        if (!coins->Particles().empty() && coins->Particles().front().homing) {
            const float d = glm::length(coins->Particles().front().position - coins->TargetPoint());
            if (firstDistance < 0.0f)
                firstDistance = d;
            lastDistance = d;
        }
    }
    EXPECT_EQ(coins->ArrivedCount(), 20);
    EXPECT_GT(firstDistance, 100.0f);
    EXPECT_LT(lastDistance, firstDistance);
    // At least one frame must show a partial sum. A payout made in one lump would go from 0 to 400
    // and leave no such value in the list.
    EXPECT_NE(std::find_if(totals.begin(), totals.end(), [](float t) { return t > 0.0f && t < 400.0f; }), totals.end())
        << "the coins come in one by one";
    EXPECT_EQ(sounds.Count("CoinFly"), 20);
    EXPECT_EQ(sounds.Count("Coinreward"), 1);
    EXPECT_EQ(sounds.Count("ButtonUI"), 1);

    // The balance is compared again after the scene change, both in memory and as saved, so a
    // second payment or a lost save during the load would show up here.
    game::PlaySceneController* next = NextLevelLoaded();
    ASSERT_NE(next, nullptr) << "the payout ends in the next level";
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 500.0f);
    EXPECT_FLOAT_EQ(SavedCoins(), 500.0f);
    EXPECT_EQ(Find<WinClassicSceneController>(), nullptr);
}

TEST_F(ResultScreens, LeavingTheAppMidPayoutSavesTheWholeReward) {
    game::RewardData reward = ClassicReward(400.0f);
    auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(1.5);
    screen->NextLevel();
    rt.RunSeconds(0.5); // coins still in the air
    // This guards the scenario itself: if all the coins had landed by now, pausing would have
    // nothing left to pay and the test would prove nothing.
    ASSERT_LT(screen->PaidCoins(), 400.0f);
    // No frame runs between the pause and the reading of the saved coins, so the remainder has to
    // be paid and written while the pause is being handled.
    rt.SetPaused(true);
    EXPECT_FLOAT_EQ(SavedCoins(), 400.0f) << "the rest is paid and saved when the app goes away";
    rt.SetPaused(false);
    // After resuming, the game runs on into the next level. Any coin that was in the air at the
    // pause must add nothing more, since its share is already in the 400.
    NextLevelLoaded();
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 400.0f) << "and never paid twice";
}

TEST_F(ResultScreens, TheClassicScreenWaitsForAnInterstitialWhenTheRuleAllowsOne) {
    resulttest::ScriptedAds ads;
    ads.interstitialAllowed = true;
    // The ad stays open until the test calls its stored callback, which leaves time to look at the
    // screen while it waits.
    ads.answerAtOnce = false;
    // The service is handed over as the address of a local object, so it has to be cleared before
    // that object goes out of scope.
    game::Ads::SetService(&ads);
    game::RewardData reward = ClassicReward(300.0f);
    auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(1.0);
    EXPECT_EQ(ads.interstitials, (std::vector<std::string>{"301"}));
    EXPECT_EQ(sounds.Count("Win"), 0) << "nothing is presented behind the ad";
    // A scale of zero means the title's entrance hasn't begun, so the screen is holding back its
    // visuals as well as its "Win" sound.
    EXPECT_EQ(screen->_title->GetTransform().LocalScale().x, 0.0f);
    ads.pendingInterstitial();
    rt.RunSeconds(1.5);
    EXPECT_EQ(sounds.Count("Win"), 1);
    EXPECT_EQ(screen->_rewardText->text, "300");
    game::Ads::SetService(nullptr);
}

TEST_F(ResultScreens, TheBackKeyCannotCloseTheClassicScreen) {
    game::RewardData reward = ClassicReward(10.0f);
    auto* screen = Open<WinClassicSceneController>("WinClassicScene", reward);
    ASSERT_NE(screen, nullptr);
    screen->OnKeyBack();
    // A few frames go by so that a close that was merely queued would also have taken effect
    // before the screen is looked up.
    rt.RunFrames(5);
    EXPECT_EQ(Find<WinClassicSceneController>(), screen);
    EXPECT_FALSE(screen->IsRewardClaimed());
}

TEST(WinBossArrow, TheMultiplierFollowsTheArrowsAngleWithTheEdgesOnTheLowerZone) {
    // The points outline three zones: above 93 up to 175 pays x2, above 60 up to 93 pays x5, and
    // the rest pays x3, including angles past 175. Each edge is paired with a neighbour just above
    // it, such as 93.01 giving 2 and 93.0 giving 5, to fix which side owns the edge.
    const std::pair<float, int> cases[] = {
        {175.0f, 2}, {174.0f, 2}, {120.0f, 2}, {93.01f, 2}, {93.0f, 5}, {75.0f, 5}, {60.01f, 5},
        {60.0f, 3},  {35.0f, 3},  {10.0f, 3},  {0.0f, 3},   {175.5f, 3}, {250.0f, 3},
    };
    for (auto [angle, multiplier] : cases)
        EXPECT_EQ(WinBossSceneController::GetMultiplier(angle), multiplier) << angle << " degrees";
}

TEST_F(ResultScreens, TheBossArrowSwingsAndTheClaimButtonShowsTheMultipliedReward) {
    game::RewardData reward = BossReward();
    auto* screen = Open<WinBossSceneController>("WinBossScene", reward);
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->FinalReward(), 500.0f);
    EXPECT_FALSE(screen->_loseRewardButton->Owner().ActiveInHierarchy()) << "no way out at first";
    // Both start outside the arrow's swing, so the first sample replaces them and neither can pass
    // the range checks by its starting value.
    float lowest = 360.0f, highest = -360.0f;
    for (int i = 0; i < 120; ++i) {
        rt.Frame(FRAME);
        const float a = screen->ArrowAngle();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        EXPECT_NEAR(screen->_arrow->GetTransform().LocalEulerAngles().z, a, 0.05f);
        // The expected label is worked out from the angle read in this same frame. At 80 degrees
        // it is the short form of 500 x 5, and a label lagging one frame behind would fail at a
        // zone edge.
        const std::string expected =
            game::CommonFunctions::GetConvertedNumberToString(500.0f * WinBossSceneController::GetMultiplier(a));
        EXPECT_EQ(screen->_bossClaimRewardText->text, expected) << "at " << a;
    }
    EXPECT_LT(lowest, 15.0f);
    EXPECT_GT(highest, 170.0f);
    rt.RunSeconds(1.0);
    EXPECT_TRUE(screen->_loseRewardButton->Owner().ActiveInHierarchy()) << "the decline shows after a moment";
    EXPECT_NEAR(screen->_loseItText->color.a, 0.5f, 1e-3f) << "half faded in";
}

TEST_F(ResultScreens, ARewardedAdPaysTheArrowsMultipleAndAFailedOneStillPaysTheBaseReward) {
    // A watched ad pays 500 times the zone's multiplier, so 150 degrees gives 500 x 2 = 1000. A
    // failed one pays the plain 500 even at 80 degrees, and only a watched ad is tracked.
    struct Case {
        bool watched;
        float angle;
        float coins;
        int tracked;
    };
    const Case cases[] = {
        {false, 80.0f, 500.0f, 0},
        {true, 80.0f, 2500.0f, 1}, // x5
        {true, 93.0f, 2500.0f, 1}, // the edge belongs to x5
        {true, 60.0f, 1500.0f, 1}, // and this one to x3
        {true, 150.0f, 1000.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.watched ? "watched" : "failed") + " at " + std::to_string(c.angle));
        resulttest::ScriptedAds ads;
        ads.rewardedWatched = c.watched;
        ads.answerAtOnce = false;
        game::Ads::SetService(&ads);
        StartGameplay();
        // Coins are compared as a difference, so a case doesn't depend on what the one before it
        // left in the inventory.
        const float before = game::SaveManager::PlayerInventoryData().Coin;
        game::RewardData reward = BossReward();
        auto* screen = Open<WinBossSceneController>("WinBossScene", reward);
        ASSERT_NE(screen, nullptr);
        rt.RunSeconds(1.0);
        // No frame runs between placing the arrow and claiming, so it can't swing off the chosen
        // angle first. That matters for 93 and 60, which sit exactly on an edge.
        screen->SetArrowAngle(c.angle);
        screen->ClaimXReward();
        rt.RunSeconds(0.5);
        EXPECT_FLOAT_EQ(screen->ArrowAngle(), c.angle) << "the arrow stops where it was";
        EXPECT_EQ(ads.rewarded, (std::vector<std::string>{"201"}));
        EXPECT_FALSE(screen->IsPayoutStarted()) << "nothing is paid before the ad reports";
        // The answer comes only after the checks above, so the payout can be seen to depend on the
        // ad's report and not on the button press.
        ads.pendingRewarded(c.watched);
        ASSERT_NE(NextLevelLoaded(), nullptr);
        EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin - before, c.coins);
        EXPECT_FLOAT_EQ(SavedCoins() - before, c.coins);
        EXPECT_EQ(ads.tracked, c.tracked);
        game::Ads::SetService(nullptr);
    }
}

TEST_F(ResultScreens, WithoutAnAdsServiceClaimingPaysTheBaseReward) {
    game::RewardData reward = BossReward();
    auto* screen = Open<WinBossSceneController>("WinBossScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(1.0);
    Tap(screen->_claimRewardButton.Get());
    // With no service to wait for, the claim is settled within the tap. The arrow is left wherever
    // it swung to, yet the payout must be the plain 500, as after a failed ad.
    EXPECT_TRUE(screen->IsCoinCollected());
    NextLevelLoaded();
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 500.0f);
}

TEST_F(ResultScreens, TwoTapsOnTheBossScreensButtonsPayOnce) {
    // Claim twice, then decline: one payout of the base reward (no ad watched).
    game::RewardData reward = BossReward();
    auto* screen = Open<WinBossSceneController>("WinBossScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(2.5); // the decline button is shown too
    ASSERT_TRUE(screen->_loseRewardButton->Owner().ActiveInHierarchy());
    DoubleTap(screen->_claimRewardButton.Get());
    Tap(screen->_loseRewardButton.Get());
    // These calls go round the buttons, so disabling the buttons wouldn't be enough: the claim,
    // decline and back-key methods must each refuse once a reward is claimed.
    screen->ClaimXReward();
    screen->LoseRewardAndGoToNextScene();
    screen->OnKeyBack();
    NextLevelLoaded();
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 500.0f);
    EXPECT_EQ(sounds.Count("ButtonUI"), 1);
    EXPECT_EQ(sounds.Count("Coinreward"), 1);
}

TEST_F(ResultScreens, TheBackKeyOnTheBossScreenTakesTheBaseRewardInsteadOfStrandingThePlayer) {
    game::RewardData reward = BossReward();
    auto* screen = Open<WinBossSceneController>("WinBossScene", reward);
    ASSERT_NE(screen, nullptr);
    rt.RunSeconds(0.5);
    // The key goes through the Manager and not to the screen itself, so this also covers its
    // delivery to the screen on top.
    game::Manager::OnKeyBack();
    EXPECT_TRUE(screen->IsRewardClaimed());
    ASSERT_NE(NextLevelLoaded(), nullptr);
    EXPECT_FLOAT_EQ(game::SaveManager::PlayerInventoryData().Coin, 500.0f);
}
