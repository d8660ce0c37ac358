// The side screens and the level viewer drawn by the OpenGL renderer in a 540x960 window under
// Xvfb: the settings panel, the policy, the notice and the no-internet screen over a real
// gameplay scene, and the level viewer on level 5. Each shot is saved as a PNG for people to
// look at and checked for the colours of its widgets.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "game/level/PlaySceneController.h"
#include "game/scenes/SettingController.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/LevelEditorController.h"
#include "game/screens/ResultScreenArt.h"

namespace {

using shots::FRAME;

// Each channel must lie within the tolerance on its own, and alpha is ignored. The default 0.06 is
// about 15 steps of 255, so a red of 0x3C (60) accepts 45 to 75. The result is a percentage, so
// callers compare with 1.0 for one percent.
double Share(const engine::Image& img, const engine::Color& colour, float tolerance = 0.06f) {
    return shots::Share(img, [&](const engine::Color& c) {
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    });
}

class SideScreensShots : public shots::GameWindowShots {
protected:
    // Level 3 is set before the load so that the home screen has its upgrade buttons, which level
    // 1 does not show.
    void StartGameplay() {
        game::SaveManager::PlayerProgressData().UnlockedLevel = 3;
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        // The controller appears only some frames after the load, so frames are run until it
        // exists, 120 at most.
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        ASSERT_NE(game::PlaySceneController::Instance(), nullptr);
        rt->RunSeconds(0.5, FRAME);
    }
    // Adds the named scene on top of running gameplay, then gives it a second to settle before the
    // shot.
    engine::Image Popup(const char* scene, const std::string& shot) {
        StartGameplay();
        // EXPECT, since a fatal ASSERT needs a function returning void and this one returns the
        // image.
        EXPECT_TRUE(game::Manager::Add(scene));
        rt->RunSeconds(1.0, FRAME);
        return SaveShot(shot);
    }
};

} // namespace

TEST_F(SideScreensShots, HomeScreenWithTheSettingsGear) {
    StartGameplay();
    const engine::Image shot = SaveShot("home_settings_gear");
    EXPECT_GT(Share(shot, game::HomeScreenArt::UNIT_BUTTON), 1.0) << "the upgrade buttons";
}

TEST_F(SideScreensShots, Setting) {
    const engine::Image shot = Popup("Setting", "side_setting");
    EXPECT_GT(Share(shot, engine::Color::FromHex(0x3CC84B)), 3.0) << "the three switches, on";
    EXPECT_GT(Share(shot, game::ResultScreenArt::PANEL), 10.0) << "the panel";
    auto found = rt->GetWorld().FindObjectsOfType<game::SettingController>();
    // Guards the front() call below, which needs a non-empty result.
    ASSERT_EQ(found.size(), 1u);
    found.front()->OnChangeSoundButtonClick();
    rt->RunSeconds(0.2, FRAME);
    const engine::Image off = SaveShot("side_setting_sound_off");
    // Compared with the first shot because the other two switches stay green: if that had 4.5
    // percent, this one must be under 4.0.
    EXPECT_LT(Share(off, engine::Color::FromHex(0x3CC84B)), Share(shot, engine::Color::FromHex(0x3CC84B)) - 0.5)
        << "the sound switch shows its off face";
}

TEST_F(SideScreensShots, Policy) {
    const engine::Image shot = Popup("Policy", "side_policy");
    EXPECT_GT(Share(shot, game::ResultScreenArt::GO_BUTTON), 1.0) << "the accept button";
    EXPECT_GT(Share(shot, game::ResultScreenArt::PANEL), 10.0);
}

TEST_F(SideScreensShots, Notice) {
    const engine::Image shot = Popup("Notice", "side_notice");
    EXPECT_GT(Share(shot, game::ResultScreenArt::GO_BUTTON), 0.5) << "the OK button";
}

TEST_F(SideScreensShots, NoInternet) {
    const engine::Image shot = Popup("NoInternet", "side_no_internet");
    // The cross is small: 0.3 percent of 540x960 is about 1,555 pixels.
    EXPECT_GT(Share(shot, engine::Color::FromHex(0xD9363E)), 0.3) << "the cross over the signal";
    EXPECT_GT(Share(shot, game::ResultScreenArt::PANEL), 10.0);
}

TEST_F(SideScreensShots, LevelEditorOnLevel5) {
    // The level number travels as the load's argument here, so saved progress is not set and no
    // gameplay scene is started first.
    ASSERT_TRUE(game::Manager::Load(game::LevelEditorController::LEVELEDITOR_SCENE_NAME, 5));
    rt->RunSeconds(1.0, FRAME);
    const engine::Image shot = SaveShot("level_editor_5");
    EXPECT_GT(Share(shot, game::ResultScreenArt::GO_BUTTON), 0.5) << "the play button";
    EXPECT_GT(Share(shot, game::HomeScreenArt::NODE_NEXT), 1.0) << "the keypad";
}
