// The home screen over the waiting crowd and the in-play HUD, on the real gameplay scene: what
// shows at which level, upgrades bought through the buttons, the HUD's progress bar.
#include <gtest/gtest.h>

#include "game/scenes/NoticeController.h"

#include "engine/settings/ISettingsStore.h"
#include "game/level/LevelTheme.h"
#include "game/screens/ColorWheelController.h"
#include "game/screens/GamePlayUIState.h"
#include "game/screens/MainMenuUIState.h"
#include "game/screens/PlaySceneUIController.h"
#include "game/screens/PlayerUpgradesUIController.h"
#include "game/screens/ResultScreenTestKit.h"

using resulttest::ResultScreens;

namespace {

// Checks the home screen and the in-play HUD by starting the gameplay scene with a chosen level
// and coin count. StartAt prepares the save data, starts the scene and hands back its menu; the
// tests then tap buttons or touch the road and compare the UI with the player data and the stored
// text. A test may call StartAt several times, and each call replaces session and the screens
// found before. What StartAt does not reset, such as marks in the store, carries over within a
// test.
class HomeScreen : public ResultScreens {
protected:
    // The data is set before StartGameplay because the new scene reads it as it starts. The half
    // second lets the home screen finish appearing, so visibility and taps are checked on a
    // settled screen.
    game::MainMenuUIState* StartAt(int level, float coins) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        game::SaveManager::PlayerInventoryData().Coin = coins;
        game::SaveManager::SavePlayerInventory();
        game::SaveManager::PlayerUpgradeData() = {}; // every case starts with nothing bought
        game::SaveManager::SavePlayerUpgrades();
        session = StartGameplay();
        rt.RunSeconds(0.5);
        return Find<game::MainMenuUIState>();
    }
    // Null counts as hidden, and so does an active object under an inactive parent.
    static bool Visible(engine::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
    // Gives -1 when nothing was saved or the member is missing, which keeps that apart from a
    // saved level of 0.
    int SavedUnitLevel() const {
        const std::string text = store.GetString("PlayerUpgrades");
        return text.empty() ? -1 : nlohmann::json::parse(text).value("UnitUpgradeLevel", -1);
    }
    // Belongs to the latest StartAt; not owned.
    game::PlaySceneController* session = nullptr;
};

} // namespace

TEST_F(HomeScreen, WhatTheHomeScreenShowsGrowsOverTheFirstLevels) {
    // Levels 1 to 3 each add something, and 7 shows that nothing changes after that. The pointer
    // appears in the level 2 row only.
    struct Case {
        int level;
        bool upgrades, wheel, coins, levelText, firstHint, pointer;
    } cases[] = {
        {1, false, false, false, false, true, false},
        {2, true, false, true, true, false, true},
        {3, true, true, true, true, false, false},
        {7, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::MainMenuUIState* menu = StartAt(c.level, 100.0f);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Visible(menu->_unitUpgradeButton.Get()), c.upgrades);
        EXPECT_EQ(Visible(menu->_incomeUpgradeButton.Get()), c.upgrades);
        EXPECT_EQ(Visible(menu->_pickColorButton.Get()), c.wheel);
        EXPECT_EQ(Visible(menu->_coinUI.Get()), c.coins);
        // Shares the coins column, since the map and the coin counter appear together from level
        // 2.
        EXPECT_EQ(Visible(menu->_progressMap.Get()), c.coins);
        EXPECT_EQ(Visible(&menu->_currentLevelText->Owner()), c.levelText);
        EXPECT_EQ(Visible(menu->_firstLevelInstructionUI.Get()), c.firstHint);
        EXPECT_EQ(Visible(menu->_upgradeInstruction.Get()), c.pointer);
        if (c.levelText) {
            EXPECT_EQ(menu->_currentLevelText->text, "Level " + std::to_string(c.level));
        }
        auto* ui = Find<game::PlaySceneUIController>();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->CurrentState(), menu) << "the HUD waits for the first touch";
        EXPECT_FALSE(Visible(&ui->_gamePlayState->Owner()));
    }
    // The unit pointer of level 2 is shown once per install.
    game::MainMenuUIState* again = StartAt(2, 100.0f);
    // StartAt clears the upgrades but not the mark that the pointer was seen, so this second visit
    // to level 2 must not show it.
    EXPECT_FALSE(Visible(again->_upgradeInstruction.Get()));
}

TEST_F(HomeScreen, AnUpgradeTapSpendsExactlyThePriceOnceAndSavesAtOnce) {
    // Both sides of the price limit: 300 coins pay the first price of 300 exactly, and 299 fall
    // one short.
    struct Case {
        float coins;
        bool bought;
    } cases[] = {{300.0f, true}, {299.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Lives for one pass only, so the service is set back to null at the end of the loop body,
        // before this object is destroyed.
        resulttest::ScriptedAds ads;
        game::Ads::SetService(&ads);
        StartAt(2, c.coins);
        auto* upgrades = Find<game::PlayerUpgradesUIController>();
        ASSERT_NE(upgrades, nullptr);
        EXPECT_FLOAT_EQ(upgrades->UnitPrice(), 300.0f);
        game::UpgradeButtonUIController* unit = upgrades->_unitUpgradeButton.Get();
        EXPECT_EQ(unit->_price->ActiveSelf(), c.bought) << "the price face when it is covered";
        EXPECT_EQ(unit->IsArrowJumping(), c.bought);
        EXPECT_EQ(unit->_watchAd->ActiveSelf(), !c.bought) << "from level 2 an ad may pay";
        // The sound count runs on across both cases, so only the difference belongs to this pair
        // of taps.
        const int soundsBefore = sounds.Count("ButtonUI");
        // Two quick taps check that one purchase is not made twice: 300 - 300 leaves 0, and the
        // second tap meets the next price with nothing to pay it.
        DoubleTap(unit->_button.Get());
        // Each tap clicks, but after a refused ad the opening notice takes the second tap.
        EXPECT_EQ(sounds.Count("ButtonUI") - soundsBefore, c.bought ? 2 : 1) << "each tap clicks";
        game::PlayerData* data = session->GetPlayerData();
        if (c.bought) {
            EXPECT_EQ(data->GetUnitUpgradeLevel(), 1) << "one tap, one level";
            // The second tap of the pair found 0 coins against a 600 price and asked for an ad.
            EXPECT_FLOAT_EQ(data->GetCoin(), 0.0f);
            EXPECT_FLOAT_EQ(SavedCoins(), 0.0f) << "saved at once";
            EXPECT_EQ(SavedUnitLevel(), 1);
            // The price shown follows the new level at once, from 300 to 600.
            EXPECT_FLOAT_EQ(upgrades->UnitPrice(), 600.0f);
        } else {
            EXPECT_EQ(data->GetUnitUpgradeLevel(), 0) << "an unwatched ad upgrades nothing";
            EXPECT_FLOAT_EQ(data->GetCoin(), 299.0f);
            EXPECT_FALSE(upgrades->IsUpgrading());
            // The notice is loaded as a scene of its own, so it takes some frames to reach the
            // top. The result is ignored because the next line checks the same thing.
            RunUntil([] { return dynamic_cast<game::NoticeController*>(game::Manager::TopController()) != nullptr; });
            EXPECT_NE(dynamic_cast<game::NoticeController*>(game::Manager::TopController()), nullptr)
                << "the notice tells the player no ad was there";
        }
        EXPECT_FALSE(session->IsLevelStarted()) << "a tap on a button does not start the run";
        game::Ads::SetService(nullptr);
    }
}

TEST_F(HomeScreen, AWatchedAdPaysTheUpgradeWithoutCoins) {
    resulttest::ScriptedAds ads;
    // The only difference from the refused ad of the previous test: the player now watches to the
    // end.
    ads.rewardedWatched = true;
    game::Ads::SetService(&ads);
    StartAt(4, 10.0f);
    auto* upgrades = Find<game::PlayerUpgradesUIController>();
    Tap(upgrades->_incomeUpgradeButton->_button.Get());
    // ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(ads.rewarded.size(), 1u);
    EXPECT_EQ(ads.rewarded[0], "201");
    EXPECT_EQ(session->GetPlayerData()->GetIncomeUpgradeLevel(), 1);
    // Still the 10 coins given at the start, so the ad replaced the payment and did not add to it.
    EXPECT_FLOAT_EQ(session->GetPlayerData()->GetCoin(), 10.0f);
    game::Ads::SetService(nullptr);
}

TEST_F(HomeScreen, TheColourWheelLandsOnAnotherColourAndItsFirstSpinIsFree) {
    // With no coins at all, a spin that starts can only be a free one.
    StartAt(3, 0.0f);
    auto* wheel = Find<game::ColorWheelController>();
    ASSERT_NE(wheel, nullptr);
    game::PlayerData* data = session->GetPlayerData();
    const int before = data->GetCurrentColorIndex();
    Tap(wheel->_button.Get());
    EXPECT_TRUE(wheel->IsChangingColor());
    // Long enough for the whole spin; the colour is compared only after the wheel reports that it
    // has stopped.
    rt.RunSeconds(2.0);
    EXPECT_FALSE(wheel->IsChangingColor());
    EXPECT_NE(data->GetCurrentColorIndex(), before);
    EXPECT_EQ(wheel->SpinsDone(), 1);
    // The count is in the store as well as in the wheel, so it outlasts this scene.
    EXPECT_EQ(store.GetInt("Change_Color_Time", 0), 1);
    // With the free spin used up, the button now shows that the next one costs an ad.
    EXPECT_TRUE(wheel->_adIcon->ActiveSelf());
    EXPECT_GT(sounds.Count("PrizeOpenPanel"), 3) << "ticks on the way round";
}

TEST_F(HomeScreen, TheHudTakesOverAtTheFirstTouchAndItsBarFollowsTheRoad) {
    // Two neighbouring levels mark the limit: the bar stays at the end of level 5 and shrinks away
    // from level 6 on.
    struct Case {
        int level;
        bool shrinksAtEnd;
    } cases[] = {{5, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game::MainMenuUIState* menu = StartAt(c.level, 0.0f);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        // A point on the road, away from the buttons, since a tap on a button does not start the
        // run. The finger stays down for three frames so that the press is seen before the
        // release.
        touch->ScriptPointerDown(77, {270.0f, 400.0f});
        rt.RunFrames(3);
        touch->ScriptPointerUp(77);
        rt.RunSeconds(0.4);
        ASSERT_TRUE(session->IsLevelStarted());
        auto* hud = Find<game::GamePlayUIState>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(Find<game::PlaySceneUIController>()->CurrentState(), hud);
        EXPECT_TRUE(hud->Owner().ActiveInHierarchy());
        EXPECT_FALSE(menu->_coinUI->ActiveSelf());
        EXPECT_EQ(hud->_currentLevelText->text, std::to_string(c.level));
        // The crowd's measured progress stops being written once the ending is reached, so the
        // test sets the share of the road the bar reads.
        session->PlayerReachEndLevel();
        const float shares[] = {0.0f, 0.5f, 1.0f};
        for (float share : shares) {
            session->GetSessionData().DistanceTraveledPercent = share;
            // The bar is refreshed during a frame, so the new share shows only after some have
            // run.
            rt.RunFrames(2);
            EXPECT_FLOAT_EQ(hud->_progressBarFill->fillAmount, share);
        }
        // The shrinking is animated; after half a second the scale should have arrived, and the
        // small tolerance below allows for its last step.
        rt.RunSeconds(0.5);
        EXPECT_EQ(hud->IsBarHidden(), c.shrinksAtEnd);
        EXPECT_NEAR(hud->_progressBar->GetTransform().LocalScale().x, c.shrinksAtEnd ? 0.0f : 1.0f, 1e-3f);
    }
    // Shares outside 0 to 1 are clamped: 1.7 fills the bar completely and -0.2 leaves it empty.
    EXPECT_FLOAT_EQ(game::GamePlayUIState::ProgressFill(1.7f), 1.0f);
    EXPECT_FLOAT_EQ(game::GamePlayUIState::ProgressFill(-0.2f), 0.0f);
}

TEST(LevelThemeIndex, SixLevelsShareAThemeAndTheFourRepeat) {
    engine::Runtime rt;
    // The pairs sit on the edges of the groups: 6 is the last level of theme 0 and 7 the first of
    // theme 1. The expected values follow (level - 1) / 6, modulo 4: level 19 gives 18 / 6 = 3,
    // and level 25 gives 24 / 6 = 4, which wraps to 0. Levels of 0 and below must give theme 0,
    // not a negative index.
    const std::pair<int, int> cases[] = {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {19, 3}, {24, 3}, {25, 0}, {31, 1}, {0, 0}, {-5, 0}};
    for (auto [level, theme] : cases)
        EXPECT_EQ(game::LevelTheme::ThemeIndex(level), theme) << "level " << level;
}
