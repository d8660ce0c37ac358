// The result screens drawn by the OpenGL renderer in a 540x960 window under Xvfb, over a real
// gameplay scene: each shot is saved as a PNG for people to look at and checked for the
// colours of its widgets, so a screen that draws nothing (or draws off-screen) fails.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "engine/input/TouchInput.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "game/content/ThemeSetUpController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/level/RewardData.h"
#include "game/scenes/MainController.h"
#include "game/scenes/MainScene.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/MainMenuUIState.h"
#include "game/screens/ResultScreenArt.h"
#include "game/screens/WinBossSceneController.h"
#include "game/screens/WinClassicSceneController.h"

namespace {

using shots::FRAME;

/// Share of the picture's pixels within `tolerance` of `colour`, in percent.
double Share(const engine::Image& img, const engine::Color& colour, float tolerance = 0.06f) {
    return shots::Share(img, [&](const engine::Color& c) {
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    });
}

/// Share of pixels that differ visibly between two pictures of the same size, in percent.
double Changed(const engine::Image& a, const engine::Image& b) {
    long changed = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    return 100.0 * static_cast<double>(changed) / (static_cast<double>(a.Width()) * a.Height());
}

class ResultScreensShots : public shots::GameWindowShots {
protected:
    void StartGameplay(int unlockedLevel) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = unlockedLevel;
        game::SaveManager::PlayerInventoryData().Coin = 1250.0f;
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        ASSERT_NE(game::PlaySceneController::Instance(), nullptr);
        rt->RunSeconds(0.3, FRAME);
    }
    /// Runs `seconds`, then saves the frame as build/artifacts/<name>.png and returns it.
    engine::Image Shoot(const std::string& name, double seconds) {
        rt->RunSeconds(seconds, FRAME);
        return SaveShot(name);
    }

    game::RewardData reward;
};

} // namespace

TEST_F(ResultScreensShots, WinClassicScene) {
    StartGameplay(2);
    reward.IsWin = true;
    reward.BaseUnitCount = 61.0f;
    reward.StairMultiplier = 4.0f;
    game::SaveManager::PlayerProgressData().UnlockedLevel = 2; // level 1 won
    ASSERT_TRUE(game::Manager::Add("WinClassicScene", std::any(&reward)));
    const engine::Image shot = Shoot("win_classic", 2.5);
    EXPECT_GT(Share(shot, game::ResultScreenArt::GO_BUTTON), 1.0) << "the next button";
    EXPECT_GT(Share(shot, game::ResultScreenArt::WIN_RIBBON), 2.0) << "the title ribbon";
    // Level 1 won: a third of the next character, Clank, in his own grey-blue.
    EXPECT_GT(Share(shot, engine::Color::FromHex(0x8FA7C4), 0.04f), 0.3) << "the filled part of the character";
}

TEST_F(ResultScreensShots, WinClassicSceneUnlockAndCoinFlight) {
    StartGameplay(3);
    reward.IsWin = true;
    reward.BaseUnitCount = 245.0f;
    reward.StairMultiplier = 10.0f;
    game::SaveManager::PlayerProgressData().UnlockedLevel = 4; // the stage's third level won
    ASSERT_TRUE(game::Manager::Add("WinClassicScene", std::any(&reward)));
    const engine::Image unlocked = Shoot("win_classic_unlock", 2.5);
    EXPECT_GT(Share(unlocked, engine::Color::FromHex(0x8FA7C4), 0.04f), 1.0) << "the whole of Clank, unlocked";
    auto found = rt->GetWorld().FindObjectsOfType<game::WinClassicSceneController>();
    ASSERT_EQ(found.size(), 1u);
    found.front()->NextLevel();
    const engine::Image flying = Shoot("win_classic_coins", 0.55);
    EXPECT_GT(Share(flying, game::ResultScreenArt::COIN, 0.08f), 0.4) << "coins in the air";
    Shoot("win_classic_coins_arriving", 0.45);
    EXPECT_GT(found.front()->PaidCoins(), 0.0f) << "the first coins reached the counter";
}

TEST_F(ResultScreensShots, WinBossScene) {
    StartGameplay(3);
    reward.IsWin = true;
    reward.CurrentLevel = 3;
    reward.GameEndLevelType = game::EndLevelType::boss;
    reward.ReachedEndLevel = true;
    game::SaveManager::PlayerProgressData().UnlockedLevel = 4;
    ASSERT_TRUE(game::Manager::Add("WinBossScene", std::any(&reward)));
    const engine::Image shot = Shoot("win_boss", 2.6);
    EXPECT_GT(Share(shot, game::ResultScreenArt::CLAIM_BUTTON), 2.0) << "the claim button and ribbon";
    EXPECT_GT(Share(shot, engine::Color::FromHex(0x3C8CE8)), 1.0) << "the x2 zone of the dial";
}

TEST_F(ResultScreensShots, LoseScene) {
    StartGameplay(3);
    reward.GameEndLevelType = game::EndLevelType::boss;
    reward.ReachedEndLevel = true;
    ASSERT_TRUE(game::Manager::Add("LoseScene", std::any(&reward)));
    const engine::Image shot = Shoot("lose", 1.0);
    EXPECT_GT(Share(shot, game::ResultScreenArt::LOSE_RIBBON), 2.0) << "the title ribbon";
    EXPECT_GT(Share(shot, game::ResultScreenArt::CLAIM_BUTTON), 1.0) << "the try again button";
}

TEST_F(ResultScreensShots, HomeScreenAtLevel5AndHudMidRun) {
    StartGameplay(5);
    const engine::Image home = Shoot("home_level5", 0.6);
    EXPECT_GT(Share(home, game::HomeScreenArt::UNIT_BUTTON), 1.0) << "the unit upgrade button";
    EXPECT_GT(Share(home, game::HomeScreenArt::INCOME_BUTTON), 1.0) << "the income upgrade button";
    game::PlaySceneController::Instance()->GetSessionData().DistanceTraveledPercent = 0.0f;
    auto* touch = rt->GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(5, {270.0f, 400.0f});
    rt->RunFrames(3, FRAME);
    touch->ScriptPointerUp(5);
    const engine::Image hud = Shoot("hud_mid_run", 2.0);
    EXPECT_LT(Share(hud, game::HomeScreenArt::UNIT_BUTTON), 0.2) << "the home screen has gone";
}

// A first launch: level 1's home screen shows only the hint to hold and drag.
TEST_F(ResultScreensShots, HomeScreenAtLevel1) {
    StartGameplay(1);
    const engine::Image home = Shoot("home_level1", 0.6);
    EXPECT_LT(Share(home, game::HomeScreenArt::UNIT_BUTTON), 0.2) << "no upgrades on the first level";
    EXPECT_GT(Share(home, engine::Color::White(), 0.04f), 0.5) << "the hint's text and hand";
}

// One boss level per theme, seen from above the ending: the theme's boss in its headgear before
// the theme's castle, whose banner shows the character the boss stands for. Levels past the
// authored ones are the desert's boss level dressed as the later themes.
TEST_F(ResultScreensShots, ThemedBossLevels) {
    struct Case {
        int built;
        int dressed;
        const char* name;
        uint32_t character; ///< the banner character's main colour
    };
    const Case cases[] = {{6, 6, "theme_boss_meadow_level6", 0xA86BF0},
                          {9, 9, "theme_boss_desert_level9", 0x3FD0C9},
                          {9, 15, "theme_boss_volcano_level15", 0x7CC242},
                          {9, 24, "theme_boss_city_level24", 0xFFD23F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGameplay(c.built);
        auto* theme = rt->GetWorld().FindObjectOfType<game::ThemeSetUpController>();
        ASSERT_NE(theme, nullptr);
        game::SaveManager::PlayerProgressData().UnlockedLevel = c.dressed;
        theme->SetUpTheme(c.dressed, game::PlaySceneController::Instance()->GetLevelMakerController()->GetLevelLength());
        rt->Frame(FRAME);
        auto* ending = rt->GetWorld().FindObjectOfType<game::EndLevelBoss>();
        ASSERT_NE(ending, nullptr);
        ASSERT_NE(theme->GetCastle(), nullptr);
        // Hold the camera above the road before the boss, looking at him and the castle.
        engine::Camera* camera = renders->MainCamera();
        ASSERT_NE(camera, nullptr);
        if (auto* brain = camera->Owner().GetComponent<engine::CameraBrain>())
            brain->SetEnabled(false);
        const glm::vec3 boss = ending->_boss->GetTransform().Position();
        camera->Owner().GetTransform().SetPosition(boss + glm::vec3(0.0f, 9.0f, -24.0f));
        camera->Owner().GetTransform().LookAt(boss + glm::vec3(0.0f, 7.0f, 8.0f));
        // The level's own home screen would name the built level: the view alone is shown.
        if (auto* menu = rt->GetWorld().FindObjectOfType<game::MainMenuUIState>())
            menu->Owner().SetActive(false);
        const engine::Image shot = Shoot(c.name, 0.3);
        // What the banner's picture and the boss's headgear add: the same view without each.
        auto drawnWithout = [&](engine::GameObject* part) {
            part->SetActive(false);
            rt->Frame(FRAME);
            engine::Image without;
            EXPECT_TRUE(renders->CaptureFrame(without));
            part->SetActive(true);
            return Changed(shot, without);
        };
        engine::Transform* picture = theme->GetCastle()->GetTransform().Find("Banner")->Find("BannerPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(drawnWithout(&picture->Owner()), 1.0) << "the character on the banner";
        // The headgear is fitted to the giant's head, a small share of a portrait screen.
        EXPECT_GT(drawnWithout(theme->GetBossDress()), 0.03) << "the boss's headgear";
        EXPECT_GT(Share(shot, engine::Color::FromHex(c.character), 0.2f), 0.5) << "the character's own colour";
    }
}

// One level per theme at its home screen: the far view, where the fog melts the ground and the
// scenery into the theme's sky colour, is nearer that theme's sky than any other theme's.
TEST_F(ResultScreensShots, ThemedLevels) {
    struct Case {
        int level;
        const char* name;
        uint32_t sky;
    };
    const Case cases[] = {{1, "theme_meadow_level1", 0x8FD3F4},
                          {7, "theme_desert_level7", 0xF6C27A},
                          {13, "theme_volcano_level13", 0x5A2A3A},
                          {19, "theme_city_level19", 0x2C3E66}};
    for (const Case& c : cases) {
        StartGameplay(c.level);
        const engine::Image shot = Shoot(c.name, 0.5);
        // The mean of a strip of far sky near the top, left of the middle: above the level's
        // title and the gates at the road's start, clear of the coin counter.
        engine::Color mean{0, 0, 0, 0};
        int n = 0;
        const int from = shot.Height() / 64;
        for (int y = from; y < from + 30; ++y)
            for (int x = shot.Width() / 8; x < shot.Width() / 2; ++x, ++n)
                mean = mean + shot.GetPixel(x, y);
        mean = mean * (1.0f / static_cast<float>(n));
        auto distance = [&](uint32_t hex) {
            const engine::Color s = engine::Color::FromHex(hex);
            return std::abs(mean.r - s.r) + std::abs(mean.g - s.g) + std::abs(mean.b - s.b);
        };
        for (const Case& other : cases) {
            if (other.sky != c.sky) {
                EXPECT_LT(distance(c.sky), distance(other.sky)) << c.name << " looks like " << other.name;
            }
        }
    }
}

// The splash as the boot shows it, its bar creeping while it waits for the services (none
// join this runtime, so it stays on the splash).
TEST_F(ResultScreensShots, Splash) {
    game::RegisterMainScene(*rt, [] {});
    ASSERT_TRUE(rt->Scenes().LoadScene(game::MainController::MAIN_SCENE_NAME));
    const engine::Image shot = Shoot("splash", 1.0);
    ASSERT_NE(game::Manager::MainSceneName(), game::PlaySceneController::GAMEPLAY_SCENE);
    EXPECT_GT(Share(shot, engine::Color::FromHex(0x2B7BD6), 0.03f), 20.0) << "the sky behind the title";
    EXPECT_GT(Share(shot, engine::Color::White(), 0.05f), 1.0) << "the title";
    EXPECT_GT(Share(shot, engine::Color::FromHex(0x0C2A52), 0.03f), 0.3) << "the loading bar's frame";
}
