/*
 * Builds the test ads from engine UI objects on persistent canvases. Present assembles a card and
 * gives its timing and callbacks to a TestAdOverlay component, and a tap on the close button,
 * CloseCurrent and the next Present all end that card through the overlay's Close. The debugger is
 * the same card with its texts replaced. The banner is separate: its strip is built on first use,
 * then moved, relabelled and switched on or off through its canvas. Objects kept between calls are
 * held as engine::Ref and tested for null before use, because they can go away on their own.
 */
#include "sdk/mediation/TestAdPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace sdk {

namespace {

// The texts point at string literals, so a look can be copied freely and owns nothing.
struct CardLook {
    const char* title;
    const char* body;
    engine::Color background;
};

// The default branch serves Interstitial, and it also gives a kind without a case of its own a
// usable card.
CardLook LookOf(TestAdKind kind) {
    switch (kind) {
    case TestAdKind::Rewarded:
        return {"Rewarded video", "Watch to the end to earn your reward", engine::Color{0.18f, 0.10f, 0.32f, 1.0f}};
    case TestAdKind::AppOpen:
        return {"App open", "Welcome back!", engine::Color{0.06f, 0.26f, 0.22f, 1.0f}};
    case TestAdKind::ConsentPrompt:
        return {"Your privacy", "We and our partners use data to show you ads. Do you agree?",
                engine::Color{0.12f, 0.14f, 0.20f, 1.0f}};
    default:
        return {"Interstitial", "A full-screen ad between levels", engine::Color{0.10f, 0.16f, 0.34f, 1.0f}};
    }
}

} // namespace

TestAdOverlay* TestAdPresenter::Present(TestAdKind kind, const std::string& adUnitId, double lengthSeconds,
                                        double closeAfterSeconds, bool autoClose, std::function<void(bool)> onClosed,
                                        std::function<void()> onClicked) {
    // The earlier card ends through Close, as if tapped, so it goes by its normal path before the
    // new one is built and only one card is tracked.
    if (TestAdOverlay* old = _current.Get())
        old->Close();
    auto& world = _runtime.GetWorld();
    CardLook look = LookOf(kind);
    engine::GameObject* canvas = engine::ui::CreateCanvas(world, "TestAd", SORTING_ORDER);
    // Without this a scene change during the ad would take the canvas, and the overlay on it, away
    // with the old scene.
    _runtime.Scenes().DontDestroyOnLoad(canvas);
    // The card takes every pointer: nothing of the game below can be tapped while it shows.
    engine::ui::CreateInputBlocker(*canvas, "TestAd Shield", engine::Color{0.0f, 0.0f, 0.0f, 0.85f});
    engine::ui::Image* card = engine::ui::CreateImage(*canvas, "TestAd Card", {960, 1500}, {0, 0}, look.background);
    engine::GameObject& c = card->Owner();
    engine::ui::CreateImage(c, "TestAd Badge", {420, 90}, {0, 640}, engine::Color{1.0f, 0.80f, 0.10f, 1.0f});
    engine::ui::CreateText(c, "TestAd Badge Label", "TEST AD", 64, {420, 90}, {0, 640}, engine::Color::Black());
    // ShowDebugger finds the title and the body by these object names, so a rename here must be
    // repeated there.
    engine::ui::CreateText(c, "TestAd Title", look.title, 90, {900, 140}, {0, 420}, engine::Color::White());
    engine::ui::Text* body = engine::ui::CreateText(c, "TestAd Body", look.body, 50, {860, 260}, {0, 200},
                                                     engine::Color{0.85f, 0.88f, 0.95f, 1.0f});
    // The debugger puts its whole listing into this text, so wrapping matters beyond the fixed
    // sentences of LookOf.
    body->wrap = true;
    engine::ui::CreateText(c, "TestAd Unit", "ad unit " + (adUnitId.empty() ? std::string("(none)") : adUnitId), 36,
                           {860, 60}, {0, 40}, engine::Color{0.6f, 0.65f, 0.75f, 1.0f});
    engine::ui::Text* countdown =
        engine::ui::CreateText(c, "TestAd Countdown", "", 56, {860, 90}, {0, -120}, engine::Color::White());

    auto* overlay = canvas->AddComponent<TestAdOverlay>();
    overlay->kind = kind;
    overlay->adUnitId = adUnitId;
    overlay->lengthSeconds = lengthSeconds;
    // A rewarded card ignores the caller's delay, because leaving early is allowed and only costs
    // the reward. With lengthSeconds 30, a close at 12 s leaves WatchedToEnd false; at 30 s or
    // later it is true.
    overlay->closeAfterSeconds = kind == TestAdKind::Rewarded ? 0.0 : closeAfterSeconds;
    overlay->autoClose = autoClose;
    overlay->onClosed = std::move(onClosed);
    overlay->onClicked = std::move(onClicked);
    overlay->countdown = countdown;

    engine::ui::Button* action = nullptr;
    engine::ui::Button* close = nullptr;
    // The Agree button takes the close button's place, so agreeing ends the prompt through the
    // same Close. No action button is made, and the listener for onClicked is therefore not added.
    if (kind == TestAdKind::ConsentPrompt) {
        close = engine::ui::CreateButton(c, "TestAd Agree", {600, 150}, {0, -420},
                                         engine::Color{0.20f, 0.70f, 0.35f, 1.0f}, "Agree", 64, engine::Color::White());
        // Replaces the delay set above: the prompt's only way out must not wait for a timer.
        overlay->closeAfterSeconds = 0.0;
    } else {
        action = engine::ui::CreateButton(c, "TestAd Action", {600, 150}, {0, -420},
                                          engine::Color{0.20f, 0.60f, 1.0f, 1.0f}, "Learn more", 60,
                                          engine::Color::White());
        close = engine::ui::CreateButton(c, "TestAd Close", {130, 130}, {-30, -30},
                                         engine::Color{0.92f, 0.92f, 0.92f, 1.0f}, "X", 72, engine::Color::Black());
        auto* closeRect = close->Owner().GetComponent<engine::ui::RectTransform>();
        // With the anchors and the pivot on the card's top-right corner, the offset puts the
        // button's own corner 30 units to the left of it and 30 below.
        closeRect->anchorMin = closeRect->anchorMax = closeRect->pivot = {1.0f, 1.0f};
        closeRect->SetAnchoredPosition({-30, -30});
        // A delay of 0 leaves the button active from the first frame; otherwise it starts hidden
        // until the overlay's time has come.
        if (overlay->closeAfterSeconds > 0.0)
            close->Owner().SetActive(false);
    }
    // The listeners capture a Ref instead of the raw pointer, so a tap that arrives after the
    // overlay is gone finds null and does nothing.
    engine::Ref<TestAdOverlay> self = overlay;
    close->onClick.AddListener([self] {
        if (TestAdOverlay* o = self.Get())
            o->Close();
    });
    if (action != nullptr)
        action->onClick.AddListener([self] {
            // The callback may be empty, as it is for the debugger, and calling an empty
            // std::function throws.
            if (TestAdOverlay* o = self.Get(); o != nullptr && o->onClicked)
                o->onClicked();
        });
    overlay->closeButton = close;
    overlay->actionButton = action;
    _current = overlay;
    return overlay;
}

bool TestAdPresenter::CloseCurrent() {
    TestAdOverlay* current = _current.Get();
    if (current == nullptr)
        return false;
    current->Close();
    return true;
}

void TestAdPresenter::ShowBanner(const std::string& adUnitId, const BannerLayout& layout,
                                 std::function<void()> onClicked) {
    // The strip's listener reads this member at the time of the tap, so a later call swaps the
    // callback without adding a second listener.
    _bannerClicked = std::move(onClicked);
    engine::ui::Image* strip = _banner.Get();
    // Later calls reuse the strip; it is built again only if the Ref no longer finds it.
    if (strip == nullptr) {
        engine::GameObject* canvas = engine::ui::CreateCanvas(_runtime.GetWorld(), "TestBanner", BANNER_SORTING_ORDER);
        _runtime.Scenes().DontDestroyOnLoad(canvas);
        auto* c = canvas->GetComponent<engine::ui::Canvas>();
        // One canvas unit must equal one screen pixel here, because the layout is given in pixels.
        c->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        c->scaleFactor = 1.0f;
        auto* button = engine::ui::CreateButton(*canvas, "TestBanner Strip", {layout.width, layout.height}, {0, 0},
                                                engine::Color{0.98f, 0.55f, 0.12f, 1.0f});
        strip = button->Owner().GetComponent<engine::ui::Image>();
        engine::ui::Text* label = engine::ui::CreateText(button->Owner(), "TestBanner Label", "", 22,
                                                         {layout.width, layout.height}, {0, 0}, engine::Color::White());
        // The label follows its parent's size, so resizing the strip below needs no second step
        // for the text.
        label->GetRectTransform()->StretchToParent();
        _bannerLabel = label;
        button->onClick.AddListener([this] {
            if (_bannerClicked)
                _bannerClicked();
        });
        _banner = strip;
    }
    auto* r = strip->GetRectTransform();
    // The layout counts y downwards from the top of the screen while the UI counts it upwards,
    // hence the top-left anchor and the minus sign: a layout y of 100 becomes -100.
    r->anchorMin = r->anchorMax = r->pivot = {0.0f, 1.0f};
    r->sizeDelta = {layout.width, layout.height};
    r->SetAnchoredPosition({layout.x, -layout.y});
    if (engine::ui::Text* label = _bannerLabel.Get())
        label->SetText("TEST AD  ·  banner " + adUnitId);
    // The strip's parent is the canvas, the object HideBanner switches off, so showing must switch
    // on that same object.
    strip->Owner().GetTransform().Parent()->Owner().SetActive(true);
}

void TestAdPresenter::HideBanner() {
    if (engine::ui::Image* strip = _banner.Get())
        strip->Owner().GetTransform().Parent()->Owner().SetActive(false);
}

bool TestAdPresenter::BannerVisible() const {
    engine::ui::Image* strip = _banner.Get();
    return strip != nullptr && strip->Owner().GetTransform().Parent()->Owner().ActiveSelf();
}

void TestAdPresenter::ShowDebugger(const std::string& listing) {
    // A length of 1e9 seconds, over 31 years, keeps the timer from ending, and the delay of 0
    // makes the close button available at once. Going through Present also closes an ad that is on
    // screen.
    TestAdOverlay* card = Present(TestAdKind::Interstitial, "debugger", 1e9, 0.0, false, nullptr, nullptr);
    for (auto* text : card->Owner().GetComponentsInChildren<engine::ui::Text>()) {
        if (text->Owner().Name() == "TestAd Title")
            text->SetText("Mediation debugger");
        else if (text->Owner().Name() == "TestAd Body") {
            text->SetText(listing);
            // Smaller than the 50 used by Present, so more of the listing fits into the same box.
            text->fontSize = 34;
        }
    }
    if (engine::ui::Button* action = card->actionButton.Get())
        action->Owner().SetActive(false);
}

} // namespace sdk
