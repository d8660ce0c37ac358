/*
 * Builds small screens through the factory functions and checks how they take taps, draw and lay
 * out. Canvas order and then sibling order decide which widget gets a tap, so the popup test
 * depends on both. Rectangles are read after UpdateLayout, in pixels at half the canvas units.
 */
#include "UiTestScene.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace uitest;

class UiFactory : public UiScene {};

TEST_F(UiFactory, APopupWithAShieldBlocksTheScreenBelowButNotItsOwnButtons) {
    GameObject* home = CreateCanvas(rt.GetWorld(), "Home", 0);
    Button* settings = CreateButton(*home, "Settings", {160, 160}, {80, -80}, Color::White(), "Set", 40);
    int settingsTaps = 0, closeTaps = 0;
    settings->onClick.AddListener([&] { ++settingsTaps; });
    EXPECT_TRUE(ui->Click(*settings)); // its label does not take the pointer
    EXPECT_EQ(settingsTaps, 1);

    GameObject* popup = CreateCanvas(rt.GetWorld(), "Setting", 10);
    Button* close = CreateButton(*popup, "Close", {120, 120}, {-60, 60}, Color::Red(), "X");
    close->onClick.AddListener([&] { ++closeTaps; });
    UiImage* shield = CreateInputBlocker(*popup, "Shield", Color(0, 0, 0, 0.45f));
    // The shield is made after the close button, and later siblings lie in front, so without this
    // move it would take the button's taps.
    shield->GetTransform().SetSiblingIndex(0); // behind the popup's own widgets
    EXPECT_FALSE(ui->Click(*settings));
    EXPECT_TRUE(ui->Click(*close));
    EXPECT_EQ(settingsTaps, 1);
    EXPECT_EQ(closeTaps, 1);
    EXPECT_TRUE(ui->IsPointerOverUi({5, 5})); // the shield covers the whole screen
    ui->UpdateLayout();
    // One pixel past each edge of the 540 x 960 screen.
    EXPECT_EQ(shield->GetRectTransform()->ScreenRect(), (PixelRect{-1, -1, 542, 962}));

    // Drawn in order: home, then the shield, then the close button and its label.
    DrawList l = Draw();
    ASSERT_GE(l.commands.size(), 3u);
    EXPECT_EQ(l.commands.back().sortOrder, 10);
    EXPECT_TRUE(l.commands.back().alphaOnly);
    popup->SetActive(false);
    EXPECT_TRUE(ui->Click(*settings));
}

TEST_F(UiFactory, CornerAnchorsPlaceByTheirOwnCorner) {
    GameObject* canvas = CreateCanvas(rt.GetWorld(), "HUD");
    RectTransform* topLeft = CreateRect(*canvas, "level", {200, 100}, {20, -20}, {0, 1});
    auto* label = CreateText(*canvas, "coins", "2.45k", 50, {300, 100}, {-20, -20});
    ui->UpdateLayout();
    // The rectangle's own top left corner sits at the offset, and y counts up from the bottom: 960
    // - 10 - 50 = 900.
    EXPECT_EQ(topLeft->ScreenRect(), (PixelRect{10, 900, 100, 50}));
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
}
