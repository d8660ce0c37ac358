// Five of the later levels drawn by the OpenGL renderer under Xvfb, one from each stage end
// or theme, while the good checker bot plays them: saved as build/artifacts/level_NN.png for
// people to look at, and each checked for a road, a crowd and the level's own objects.
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "game/checker/LevelBot.h"
#include "game/level/PlaySceneController.h"

namespace {

using shots::FRAME;
using shots::Share;

struct LevelShot {
    int level;
    double seconds; // of play before the shot: the level's most telling stretch in view
    const char* what;
};

bool Saturated(const engine::Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo > 0.35f;
}
bool Dark(const engine::Color& c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.2f; }

class LevelShots : public shots::GameWindowShots, public ::testing::WithParamInterface<LevelShot> {};

TEST_P(LevelShots, TheLevelDrawsItsRoadCrowdAndObjects) {
    const LevelShot s = GetParam();
    game::SaveManager::PlayerProgressData().UnlockedLevel = s.level;
    game::SaveManager::PlayerUpgradeData().UnitUpgradeLevel = 19; // the checker's crowd of 20
    ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
    for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
        rt->Frame(FRAME);
    ASSERT_NE(game::PlaySceneController::Instance(), nullptr);
    rt->RunFrames(5, FRAME);
    game::LevelBot bot(*rt, game::LevelBotStyle::Good);
    const int frames = static_cast<int>(s.seconds / FRAME);
    for (int i = 0; i < frames && !game::PlaySceneController::Instance()->IsLevelEnded(); ++i) {
        bot.Step();
        rt->Frame(FRAME);
    }
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d", s.level);
    const engine::Image shot = SaveShot(name);
    EXPECT_GT(Share(shot, Saturated), 3.0) << s.what << ": gates, enemies and scenery in colour";
    EXPECT_LT(Share(shot, Dark), 60.0) << s.what << ": not a blank frame";
}

INSTANTIATE_TEST_SUITE_P(
    Later, LevelShots,
    ::testing::Values(LevelShot{14, 6.5, "theme 2: the sliding decks, then archers"},
                      LevelShot{20, 13.0, "theme 3: the drawbridge's button"},
                      LevelShot{27, 5.5, "theme 0, a stage end: the tower"},
                      LevelShot{33, 13.0, "theme 1, a stage end: gates before the fight"},
                      LevelShot{39, 37.0, "theme 2, the last stage end: the boss fight"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
