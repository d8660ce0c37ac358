/*
 * Checks the arithmetic that turns anchors, pivot, size and canvas scale into rectangles on the
 * screen. The first two tests call the calculations directly with plain numbers and need no UI
 * system. The layout tests build a canvas through the fixture, change a rectangle's inputs, and
 * call UpdateLayout before reading screen positions, because those come from the last layout.
 * Expected pixels are canvas units times the scale, 0.5 on the starting screen.
 */
#include <glm/gtc/quaternion.hpp>

#include "UiTestScene.h"

using namespace uitest;

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    // Parent: 100 x 200 around its centre pivot.
    const UiRect parent{{-50, -100}, {100, 200}};
    // The size is the anchor span plus sizeDelta, and rect.min is -pivot * size, relative to the
    // pivot. The pivot sits at its own fraction of the way between the anchors, plus position. For
    // the left column the size is (0 + 30, 200 + 0), the pivot is (-50 + 10, 0 + 20) = (-40, 20),
    // and the minimum is (0, -0.5 * 200).
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        glm::vec2 pivotPosition, rectMin, rectSize;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {0, 0}, {-10, -5}, {20, 10}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}, {-45, -95}, {0, 0}, {10, 10}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {-10, -10}, {40, 90}, {-30, -30}, {30, 30}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {0, 0},
         {-40, -90},
         {80, 180}},
        {"shield overhang", {0, 0}, {1, 1}, {0.5f, 0.5f}, {4, 4}, {0, 0}, {0, 0}, {-52, -102}, {104, 204}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, 0}, {0, 100}, {-50, -50}, {100, 50}},
        {"left column, offset",
         {0, 0},
         {0, 1},
         {0, 0.5f},
         {30, 0},
         {10, 20},
         {-40, 20},
         {0, -100},
         {30, 200}},
    };
    for (const auto& c : cases) {
        RectPlacement p =
            RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position);
        EXPECT_EQ(p.pivotPosition, c.pivotPosition) << c.name;
        EXPECT_EQ(p.rect.min, c.rectMin) << c.name;
        EXPECT_EQ(p.rect.size, c.rectSize) << c.name;
    }
}

TEST(Canvas, ScaleFollowsTheScreenAndTheMatchFactor) {
    Runtime rt;
    auto* canvas = rt.GetWorld().CreateGameObject("c")->AddComponent<Canvas>();
    // Match 0 uses width / 1080 and match 1 uses height / 1920. Values between blend the two as
    // ratios: 1920 x 1080 at 0.5 gives sqrt(1.778 * 0.5625) = 1, where a plain average would give
    // 1.17.
    struct Case {
        int w, h;
        float match;
        float expected;
    } cases[] = {
        {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},
        {1080, 1920, 0.5f, 1.0f}, {1920, 1080, 0, 1920.0f / 1080},
        {1920, 1080, 1, 0.5625f}, {1920, 1080, 0.5f, 1.0f},
        {720, 1920, 1, 1.0f},     {720, 1920, 0, 720.0f / 1080},
    };
    for (const auto& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ComputeScaleFactor(c.w, c.h), c.expected, 1e-4f)
            << c.w << "x" << c.h << " " << c.match;
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    // In this mode the screen size plays no part and scaleFactor is returned as it is.
    EXPECT_EQ(canvas->ComputeScaleFactor(540, 960), 2.0f);
}

class RectLayout : public UiScene {};

TEST_F(RectLayout, ScreenRectFollowsCanvasScaleRotationScaleAndScreenSize) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* r = MakeRect(canvas, "box", {200, 100}, {100, 200});
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    ui->UpdateLayout();
    EXPECT_EQ(r->ScreenRect(), (PixelRect{50, 100, 100, 50})); // half a pixel per canvas unit
    EXPECT_EQ(canvas->GetComponent<Canvas>()->Size(), glm::vec2(1080, 1920));

    // Rotated a quarter turn and doubled about its pivot (the bottom-left corner).
    r->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    r->GetTransform().SetLocalScale({2, 2, 1});
    ui->UpdateLayout();
    // Corners keep their unturned names: 0 is bottom-left, 1 bottom-right, 3 top-left. The
    // 200-unit bottom edge, doubled and halved to pixels, runs 200 pixels up from y = 100, and the
    // left edge runs 100 pixels towards negative x.
    auto corners = r->ScreenCorners();
    EXPECT_NEAR(corners[0].x, 50, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100, 1e-3f);
    EXPECT_NEAR(corners[1].x, 50, 1e-3f); // the bottom edge now points up
    EXPECT_NEAR(corners[1].y, 300, 1e-3f);
    EXPECT_NEAR(corners[3].x, -50, 1e-3f);
    EXPECT_TRUE(r->ContainsScreenPoint({0, 150}));
    // This point was inside the box before the turn, so a hit test that ignored rotation would
    // fail here.
    EXPECT_FALSE(r->ContainsScreenPoint({60, 150}));

    // A wider screen: the canvas keeps matching the width.
    r->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    r->GetTransform().SetLocalScale({1, 1, 1});
    rt.GetScreen().SetSize(1080, 1920);
    ui->UpdateLayout();
    EXPECT_EQ(r->ScreenRect(), (PixelRect{100, 200, 200, 100}));
}

TEST_F(RectLayout, NestedAnchorsAndOffsets) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    RectTransform* panel = MakeRect(canvas, "panel", {0, 0});
    panel->StretchToParent();
    panel->SetOffsetMin({40, 40});
    panel->SetOffsetMax({-40, -40});
    // sizeDelta is the maximum offset minus the minimum, -40 - 40 = -80, and the setters update it
    // without a layout pass.
    EXPECT_EQ(panel->sizeDelta, glm::vec2(-80, -80));
    RectTransform* child = MakeRect(&panel->Owner(), "child", {0, 100});
    child->anchorMin = {0, 1};
    child->anchorMax = {1, 1};
    child->pivot = {0.5f, 1};
    ui->UpdateLayout();
    // The panel spans 1000 x 1840 canvas units from (40, 40); the child is its top 100 units.
    EXPECT_EQ(panel->ScreenRect(), (PixelRect{20, 20, 500, 920}));
    // The child hangs from the panel's top edge at 20 + 920 = 940 pixels and is 50 pixels high, so
    // its bottom is at 890.
    EXPECT_EQ(child->ScreenRect(), (PixelRect{20, 890, 500, 50}));
    // The offset is measured from the anchorMin point, here the panel's top-left corner, so the
    // lower edge lies at -100 units.
    EXPECT_EQ(child->OffsetMin(), glm::vec2(0, -100));
}
