// The track objects drawn by the OpenGL renderer in a 540x960 window under Xvfb, from the running
// camera of real levels: each shot is saved under build/artifacts/ for people to look at and
// checked for the colours of the objects in view, so an object that draws nothing fails.
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "engine/input/TouchInput.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"

namespace {

using shots::FRAME;
using shots::Share;

bool Reddish(const engine::Color& c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; }
bool Yellowish(const engine::Color& c) { return c.r > 0.6f && c.g > 0.45f && c.b < 0.25f; }
bool Greenish(const engine::Color& c) { return c.g > 0.45f && c.r < 0.4f && c.b < 0.45f && c.g > c.b + 0.15f; }
bool Woody(const engine::Color& c) { return c.r > 0.3f && c.r > c.g + 0.1f && c.g > c.b + 0.05f && c.b < 0.25f; }

class TrackObjectsShots : public shots::GameWindowShots {
protected:
    /// Opens `level` with a crowd of `count` and runs it straight ahead for `seconds`.
    void RunLevel(int level, int count, double seconds) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        game::PlaySceneController* session = game::PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        rt->RunSeconds(0.3, FRAME);
        game::IPlayerCrowd* crowd = session->GetCharacterController();
        ASSERT_NE(crowd, nullptr);
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        rt->RunSeconds(0.3, FRAME);
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        rt->RunSeconds(seconds, FRAME);
    }
    engine::Image Shoot(const std::string& name) { return SaveShot(name); }
};

} // namespace

TEST_F(TrackObjectsShots, CrusherAndSpinningHammer) {
    RunLevel(6, 40, 3.5);
    const engine::Image shot = Shoot("track_crusher");
    EXPECT_GT(Share(shot, Reddish), 0.3) << "the crusher's red head and beam";
}

TEST_F(TrackObjectsShots, JumpPadBeforeTheSlidingBridge) {
    RunLevel(5, 40, 3.8);
    const engine::Image shot = Shoot("track_jump_pad");
    EXPECT_GT(Share(shot, Yellowish), 0.3) << "the yellow springboards";
}

TEST_F(TrackObjectsShots, RangerPadWithItsBoxesAndTheDrawbridge) {
    RunLevel(10, 60, 2.2);
    const engine::Image shot = Shoot("track_ranger_pad");
    EXPECT_GT(Share(shot, Greenish), 0.3) << "the ranger pad's floor";
    EXPECT_GT(Share(shot, Woody), 0.3) << "the wooden boxes";
}

// The black gate of level 6: just after it the glitch flash (a pale flash under torn cyan and
// magenta scan lines) covers the level; once it has faded, the level stays dark under a
// blood-red tint and a night-purple fog, while the HUD keeps its colours.
TEST_F(TrackObjectsShots, BlackGateTurnsTheLevelToHorror) {
    RunLevel(6, 40, 0.5);
    game::PlaySceneController* session = game::PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    const engine::Image before = Shoot("horror_before_black_gate");
    for (int i = 0; i < 60 * 20 && !session->IsHorror() && !session->IsLevelEnded(); ++i)
        rt->Frame(FRAME);
    ASSERT_TRUE(session->IsHorror()) << "the crowd reached the black gate";
    rt->RunSeconds(0.25, FRAME);
    const engine::Image flash = Shoot("horror_glitch_flash");
    auto glitch = [](const engine::Color& c) {
        return (c.g > 0.8f && c.b > 0.75f && c.r < 0.35f) || (c.r > 0.8f && c.b > 0.45f && c.g < 0.3f);
    };
    EXPECT_GT(Share(flash, glitch), 3.0) << "the glitch bands";
    EXPECT_LT(Share(before, glitch), 0.5) << "no bands before the gate";
    rt->RunSeconds(2.5, FRAME);
    const engine::Image horror = Shoot("horror_after_flash");
    EXPECT_LT(Share(horror, glitch), 0.5) << "the flash has faded";
    auto brightness = [](const engine::Image& img) {
        double sum = 0.0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                const engine::Color c = img.GetPixel(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
            }
        return sum / (static_cast<double>(img.Width()) * img.Height());
    };
    auto redCast = [](const engine::Color& c) { return c.r > c.g + 0.12f && c.r > c.b + 0.05f; };
    std::printf("mean brightness before %.3f, after %.3f; red-cast pixels before %.1f%%, after %.1f%%\n",
                brightness(before), brightness(horror), Share(before, redCast), Share(horror, redCast));
    EXPECT_LT(brightness(horror), 0.75 * brightness(before)) << "the level darkens";
    EXPECT_GT(Share(horror, redCast), Share(before, redCast) + 20.0) << "under a red cast";
}
