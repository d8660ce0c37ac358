#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/IPointerOverUi.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "game/level/InputManager.h"

namespace {
// The top fifth of the screen is a button bar.
struct TopBarUi : engine::IPointerOverUi {
    bool IsPointerOverUi(glm::vec2 p) override { return p.y > 768.0f; }
};
} // namespace

TEST(InputManager, DragsSteerInTenthsOfTheScreenWidthAndUiTouchesAreIgnored) {
    engine::Runtime rt;
    auto* touch = rt.AddSystem(std::make_unique<engine::TouchInput>());
    TopBarUi ui;
    touch->SetPointerOverUi(&ui);
    auto* input = rt.GetWorld().CreateGameObject("input")->AddComponent<game::InputManager>();
    rt.Frame(1.0f / 60.0f);

    touch->ScriptPointerDown(1, {270, 300});
    rt.Frame(1.0f / 60.0f);
    EXPECT_TRUE(input->GetIfFingerTouching());
    touch->ScriptPointerMove(1, {324, 300}); // 54 px of a 540 px wide screen
    rt.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->GetHorizontalInputValue(), 1.0f);
    touch->ScriptPointerMove(1, {324, 800}); // dragged onto the bar: the last value stays
    rt.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->GetHorizontalInputValue(), 1.0f);
    touch->ScriptPointerUp(1);
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(input->GetIfFingerTouching());

    touch->ScriptPointerDown(2, {100, 900}); // on the bar
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(input->GetIfFingerTouching()) << "a finger that goes down on the UI does not touch the road";
    touch->SetPointerOverUi(nullptr);
}
