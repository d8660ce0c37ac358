/*
 * Drives a toggle and a slider with simulated taps and drags, then checks their value, the graphic
 * that shows it and the calls their listeners get. Each test collects the reported values in a
 * vector, so a missing, repeated or unwanted call shows up as a wrong sequence. The steps build on
 * each other: a later check starts from the value the earlier ones left.
 */
#include "UiTestScene.h"

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

class Widgets : public UiScene {
protected:
    GameObject* canvas = nullptr;
    // Runs before each test, once the fixture's runtime and UI system exist, and the runtime's
    // world holds the canvas.
    void SetUp() override { canvas = MakeCanvas("canvas", 0); }
};

TEST_F(Widgets, ToggleFlipsOnTapShowsItsGraphicAndRespectsInteractable) {
    RectTransform* r = MakeRect(canvas, "sound", {200, 100});
    r->Owner().AddComponent<UiImage>();
    auto* toggle = r->Owner().AddComponent<Toggle>();
    RectTransform* check = MakeRect(&r->Owner(), "check", {50, 50});
    auto* mark = check->Owner().AddComponent<UiImage>();
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // The taps below expect off and then on, which holds only if a new toggle starts on.
    ASSERT_TRUE(toggle->IsOn());
    EXPECT_TRUE(ui->Click(*toggle));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark->Enabled());
    EXPECT_TRUE(ui->Click(*toggle));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    toggle->SetIsOnWithoutNotify(false); // loading a saved setting
    EXPECT_FALSE(mark->Enabled());
    toggle->SetIsOn(false); // no change, no call
    EXPECT_EQ(changes.size(), 2u);

    toggle->interactable = false;
    // The screen's centre, where the toggle lies, so only the interactable flag can stop this tap.
    ui->Tap({270, 480});
    EXPECT_FALSE(toggle->IsOn());
    // The toggle's own flag is on again, so the second tap tests the canvas group alone.
    toggle->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    ui->Tap({270, 480});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Widgets, SliderFollowsPressAndDragWithWholeNumbersAndFill) {
    // A 400 x 40 unit bar: pixels 170..370 across.
    RectTransform* r = MakeRect(canvas, "volume", {400, 40});
    r->Owner().AddComponent<UiImage>();
    auto* slider = r->Owner().AddComponent<Slider>();
    RectTransform* area = MakeRect(&r->Owner(), "fill area", {0, 0});
    area->StretchToParent();
    RectTransform* fill = MakeRect(&area->Owner(), "fill", {0, 0});
    fill->Owner().AddComponent<UiImage>()->raycastTarget = false;
    // With no size of its own the fill gets its width from its anchors alone, as fractions of the
    // fill area.
    fill->sizeDelta = {0, 0};
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    ui->PointerDown({170 + 200 * 0.3f, 480});
    EXPECT_EQ(slider->Value(), 3.0f);
    ui->PointerMove({170 + 200 * 0.75f, 490}); // 7.5 rounds to 8
    EXPECT_EQ(slider->Value(), 8.0f);
    // The pointer is far above or below the bar here, yet the drag goes on and only x counts: 7.7
    // rounds to 8.
    ui->PointerMove({170 + 200 * 0.77f, 600}); // still 8: no call
    ui->PointerMove({900, 480});               // past the end: clamped
    ui->PointerUp({900, 480});
    EXPECT_EQ(slider->Value(), 10.0f);
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
    EXPECT_EQ(fill->anchorMin.x, 0.0f);
    EXPECT_EQ(fill->anchorMax.x, 1.0f);
    slider->SetValue(2.4f);
    EXPECT_EQ(slider->Value(), 2.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.2f);
    ui->UpdateLayout();
    // The bar is 200 pixels wide, and 0.2 of that is 40.
    EXPECT_NEAR(fill->ScreenRect().width, 40, 1e-3f);

    slider->interactable = false;
    // On a live slider this press would give about 9.5, far from the 2 that must stay.
    ui->PointerDown({360, 480});
    ui->PointerMove({365, 480});
    ui->PointerUp({365, 480});
    EXPECT_EQ(slider->Value(), 2.0f);

    slider->interactable = true;
    slider->direction = SliderDirection::RightToLeft;
    slider->wholeNumbers = false;
    // Counted from the right, a quarter across from the left is 0.75 of the range, so 7.5. The
    // fill then spans 0.25 to the right end, which moves its minimum anchor.
    ui->Tap({170 + 200 * 0.25f, 480});
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.25f);
}
