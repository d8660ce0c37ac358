/*
 * Checks how pointer positions turn into hits and clicks: which graphic a press lands on, which
 * button handles it, and when that counts as a click. The tests build canvases with the fixture's
 * helpers, then send taps to `ui` directly, or script the touch system and step frames so that the
 * press travels through it. Sizes and offsets are in canvas units, while pointer positions are
 * pixels with y pointing up. One unit is half a pixel on this screen, so an offset of 100 moves a
 * widget 50 pixels from CENTRE.
 */
#include "UiTestScene.h"

#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {
const glm::vec2 CENTRE{270, 480};
}

class EventSystem : public UiScene {};

TEST_F(EventSystem, AHigherCanvasBlocksTheButtonBelowWhateverTheCreationOrder) {
    // The popup canvas is made first so that only its sort order can put it on top.
    GameObject* popup = MakeCanvas("popup", 10);
    RectTransform* shield = MakeRect(popup, "Shield", {0, 0});
    shield->StretchToParent(2);
    shield->Owner().AddComponent<UiImage>()->color = Color(0, 0, 0, 0.45f);
    GameObject* main = MakeCanvas("main", 0);
    int clicks = 0;
    Button* play = MakeButton(main, "Play", {400, 200}, {0, 0}, &clicks);

    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 0);
    // The shield has no click handler, yet it still swallows the press: the search stops at the
    // topmost graphic and does not fall through to Play.
    EXPECT_EQ(ui->HandlerAt(CENTRE), nullptr);
    EXPECT_EQ(ui->Raycast(CENTRE), shield->Owner().GetComponent<UiImage>());
    {
        LogCapture log;
        // Click on a given button is subject to the same blocking as a real press, so it returns
        // false and logs the object in the way.
        EXPECT_FALSE(ui->Click(*play));
        EXPECT_TRUE(log.Contains("blocked by 'Shield'"));
    }
    EXPECT_EQ(clicks, 0);

    shield->Owner().SetActive(false);
    ui->Tap(CENTRE);
    EXPECT_TRUE(ui->Click(*play));
    EXPECT_EQ(clicks, 2);

    // Lowering the popup under the main canvas lets the button through as well.
    shield->Owner().SetActive(true);
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_TRUE(ui->Click(*play));
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystem, LaterSiblingsAreOnTopAndChildrenPassPressesToTheirButton) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    int first = 0, second = 0;
    Button* a = MakeButton(canvas, "a", {300, 300}, {0, 0}, &first);
    // Both squares are 150 pixels wide: a spans x 195 to 345 and b, shifted by 50 pixels, spans
    // 245 to 395, so x = 270 lies in both.
    MakeButton(canvas, "b", {300, 300}, {100, 0}, &second);
    ui->Tap(CENTRE); // both cover the centre: b is drawn later
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    a->GetTransform().SetAsLastSibling();
    ui->Tap(CENTRE);
    EXPECT_EQ(first, 1);

    // A label and an icon inside the button: the icon takes the pointer, the button clicks.
    RectTransform* icon = MakeRect(&a->Owner(), "icon", {50, 50});
    icon->Owner().AddComponent<UiImage>();
    ui->Tap(CENTRE);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(ui->Raycast(CENTRE), icon->Owner().GetComponent<UiImage>());
}

TEST_F(EventSystem, OverUiIsTrueOnlyOnRaycastTargets) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    int clicks = 0;
    MakeButton(canvas, "button", {200, 200}, {-300, 0}, &clicks); // pixels 70..170 x 430..530
    RectTransform* decor = MakeRect(canvas, "decor", {200, 200}, {300, 0});
    // With the flag off, even the middle of this image, x = 270 + 300 / 2 = 420, does not count as
    // over the UI.
    decor->Owner().AddComponent<UiImage>()->raycastTarget = false;
    RectTransform* label = MakeRect(canvas, "label", {200, 200}, {0, 600});
    label->Owner().AddComponent<engine::ui::Text>()->text = "Level 3";
    RectTransform* faded = MakeRect(canvas, "faded", {200, 200}, {0, -600});
    faded->Owner().AddComponent<UiImage>();
    faded->Owner().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    RectTransform* hidden = MakeRect(canvas, "hidden", {200, 200}, {300, 600});
    hidden->Owner().AddComponent<UiImage>();
    hidden->Owner().SetActive(false);

    // Rectangle edges are inclusive here: the button's corner (170, 530) is a hit, while x = 171
    // is a miss.
    struct Case {
        const char* name;
        glm::vec2 pixel;
        bool over;
    } cases[] = {
        {"button", {120, 480}, true},
        {"button edge", {170, 530}, true},
        {"just outside", {171, 480}, false},
        {"empty space", {270, 100}, false},
        {"raycast off", {420, 480}, false},
        {"label", {270, 630}, false},
        {"group lets through", {270, 330}, false},
        {"inactive", {420, 630}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui->IsPointerOverUi(c.pixel), c.over) << c.name;
}

TEST_F(EventSystem, ClickNeedsPressAndReleaseOnTheSameButtonAndTintsWhilePressed) {
    GameObject* canvas = MakeCanvas("canvas", 0);
    int clicks = 0;
    Button* b = MakeButton(canvas, "button", {400, 200}, {0, 0}, &clicks);
    auto* image = b->Owner().GetComponent<UiImage>();
    ui->PointerDown(CENTRE);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(image->Tint(), b->pressedColor);
    ui->PointerMove({10, 10});
    // The button covers pixels 170 to 370 by 430 to 530, so (10, 10) is outside. Letting go there
    // drops the click but still restores the normal tint.
    ui->PointerUp({10, 10}); // released away from the button
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->Tint(), b->normalColor);

    b->interactable = false;
    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 0);
    // The disabled tint is checked after a layout pass, which carries the interactable verdict
    // down to the widgets.
    ui->UpdateLayout();
    EXPECT_EQ(image->Tint(), b->disabledColor);
    {
        LogCapture log;
        EXPECT_FALSE(ui->Click(*b));
        EXPECT_TRUE(log.Contains("not interactable"));
    }
    b->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    // A group on an ancestor overrules the button's own flag, which is true again here, and
    // IsInteractable reports it without a layout call from the test.
    EXPECT_FALSE(b->IsInteractable());
    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 0);
    canvas->GetComponent<CanvasGroup>()->interactable = true;
    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->GetColor(), Color::White()); // tints never touch the tweened colour
}

TEST_F(EventSystem, TouchInputFingersReachButtonsAndAskWhetherTheyAreOverUi) {
    auto* touch = rt.AddSystem(std::make_unique<TouchInput>());
    GameObject* canvas = MakeCanvas("canvas", 0);
    int clicks = 0;
    MakeButton(canvas, "button", {400, 200}, {0, 0}, &clicks);
    // Each flag starts as the opposite of the value expected, so a listener that never ran would
    // fail the test.
    bool startedOverUi = false, otherStartedOverUi = true;
    touch->AddFingerDownListener([&](const Finger& f) {
        if (f.pointerId == 1)
            startedOverUi = f.startedOverUi;
        else
            otherStartedOverUi = f.startedOverUi;
    });
    rt.RunFrames(1); // the UI system registers as the "over UI" answerer
    // The press and the release get frames of their own, so that the systems see a finger held
    // down before it lifts.
    touch->ScriptPointerDown(1, CENTRE);
    rt.RunFrames(1);
    touch->ScriptPointerUp(1);
    rt.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(startedOverUi);

    touch->ScriptPointerDown(2, {20, 20});
    rt.RunFrames(1);
    touch->ScriptPointerUp(2);
    rt.RunFrames(2);
    EXPECT_FALSE(otherStartedOverUi);
    EXPECT_EQ(clicks, 1);
}

TEST(UiSystemInstall, JoinsTheRenderSystemWhicheverIsAddedFirst) {
    // Both orders must give the same overlay: a UI system installed with no renderer present has
    // to link up with one added later.
    for (bool rendererFirst : {true, false}) {
        Runtime rt;
        RenderSystem* renderer = nullptr;
        if (rendererFirst)
            renderer = rt.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
        UiSystem& ui = UiSystem::Install(rt);
        EXPECT_EQ(&UiSystem::Install(rt), &ui); // one per runtime
        if (!rendererFirst)
            renderer = rt.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>()));
        GameObject* canvas = rt.GetWorld().CreateGameObject("canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = 7;
        GameObject* box = rt.GetWorld().CreateGameObject("box");
        box->GetTransform().SetParent(&canvas->GetTransform(), false);
        box->AddComponent<RectTransform>();
        box->AddComponent<UiImage>();
        rt.RunFrames(1);
        const DrawList& overlay = renderer->LastFrame().overlay;
        ASSERT_EQ(overlay.commands.size(), 1u) << rendererFirst;
        EXPECT_EQ(overlay.commands[0].sortOrder, 7);
        EXPECT_EQ(overlay.commands[0].indexCount, 6u);
    }
}

TEST_F(EventSystem, ANestedCanvasWithItsOwnSortOrderRisesAboveOtherCanvases) {
    GameObject* main = MakeCanvas("main", 0);
    GameObject* popup = MakeCanvas("popup", 10);
    MakeRect(popup, "popup panel", {600, 600})->Owner().AddComponent<UiImage>();
    RectTransform* tipRoot = MakeRect(main, "tip", {300, 300});
    // Without overrideSorting a nested canvas sorts with its outer one, here at 0 and so below the
    // popup's 10. With the flag on, its own 50 is compared with the other canvases.
    auto* tipCanvas = tipRoot->Owner().AddComponent<Canvas>();
    int clicks = 0;
    MakeButton(&tipRoot->Owner(), "tip button", {100, 100}, {0, 0}, &clicks);

    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 0); // part of the main canvas: under the popup
    tipCanvas->overrideSorting = true;
    tipCanvas->sortingOrder = 50;
    ui->Tap(CENTRE);
    EXPECT_EQ(clicks, 1);
    // A nested canvas takes the size of its own rectangle, not the 1080 x 1920 units of a root
    // canvas.
    EXPECT_EQ(tipCanvas->Size(), glm::vec2(300, 300));
    DrawList l = Draw();
    // Two graphics exist, the popup panel and the tip button. The canvas with the highest order
    // comes last in the list, so it is drawn on top.
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands.back().sortOrder, 50);
}
