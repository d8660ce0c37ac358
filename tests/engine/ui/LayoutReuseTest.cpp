// The layout pass keeps a rectangle's last result while its inputs are unchanged, and carries
// the canvas groups' verdict on widgets down the tree. These tests change a screen that has
// been laid out already and compare everything a player or a test can see (hits, corners,
// tints, the draw list) with the same screen built with the change and laid out for the first
// time in a runtime of its own.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

/// One runtime with a screen of panels, overlapping buttons, a nested canvas, a turned and
/// scaled picture and a popup canvas over it all.
struct Board {
    Runtime rt;
    UiSystem* ui = rt.AddSystem(std::make_unique<UiSystem>(rt));
    std::map<std::string, GameObject*> objects;

    GameObject* Object(const std::string& name) { return objects.at(name); }
    RectTransform* Rect(const std::string& name) { return Object(name)->GetComponent<RectTransform>(); }
    template <class T>
    T* Get(const std::string& name) {
        return Object(name)->GetComponent<T>();
    }

    GameObject* Add(const std::string& parent, const std::string& name) {
        GameObject* go = rt.GetWorld().CreateGameObject(name);
        if (!parent.empty())
            go->GetTransform().SetParent(&Object(parent)->GetTransform(), false);
        objects[name] = go;
        return go;
    }
    RectTransform* AddRect(const std::string& parent, const std::string& name, glm::vec2 size,
                           glm::vec2 position) {
        auto* r = Add(parent, name)->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return r;
    }
    ui::Image* AddPicture(const std::string& parent, const std::string& name, glm::vec2 size,
                          glm::vec2 position, float shade) {
        auto* image = AddRect(parent, name, size, position)->Owner().AddComponent<ui::Image>();
        image->color = Color{shade, 1.0f - shade, 0.5f, 1.0f};
        return image;
    }
    void AddButton(const std::string& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                   float shade) {
        AddPicture(parent, name, size, position, shade)->Owner().AddComponent<Button>();
    }

    Board() {
        Add("", "screen")->AddComponent<CanvasGroup>();
        Add("screen", "canvas")->AddComponent<RectTransform>();
        Object("canvas")->AddComponent<Canvas>()->sortingOrder = 0;
        AddPicture("canvas", "panel", {800, 1200}, {0, 100}, 0.1f)->Owner().AddComponent<CanvasGroup>();
        AddButton("panel", "buttonA", {300, 200}, {-150, 200}, 0.2f);
        AddPicture("buttonA", "iconA", {100, 100}, {50, 0}, 0.3f);
        AddButton("panel", "buttonB", {300, 200}, {0, 250}, 0.4f);
        AddPicture("panel", "frame", {0, 0}, {0, 0}, 0.5f)->raycastTarget = false;
        Rect("frame")->StretchToParent(-50);
        AddRect("canvas", "inner", {400, 300}, {0, -600})->Owner().AddComponent<Canvas>();
        AddButton("inner", "innerButton", {0, 0}, {0, 0}, 0.6f);
        Rect("innerButton")->StretchToParent(-20);
        AddPicture("canvas", "spinner", {200, 200}, {300, -300}, 0.7f);
        Rect("spinner")->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
        Rect("spinner")->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
        Add("", "popup")->AddComponent<RectTransform>();
        Object("popup")->AddComponent<Canvas>()->sortingOrder = 5;
        AddPicture("popup", "shield", {600, 400}, {0, -200}, 0.8f);
    }
};

/// Everything the layout decides, one line per rectangle, widget, row of probed pixels and
/// drawn quad, so a difference reads as a name and a number.
std::vector<std::string> Snapshot(Board& b) {
    std::vector<std::string> lines;
    auto line = [&lines] {
        std::ostringstream out;
        out.precision(9);
        return out;
    };
    b.ui->UpdateLayout();
    for (const auto& [name, go] : b.objects)
        if (auto* r = go->GetComponent<RectTransform>(); r != nullptr && go->ActiveInHierarchy()) {
            auto out = line();
            out << name << ":";
            for (glm::vec2 c : r->ScreenCorners())
                out << " " << c.x << "," << c.y;
            lines.push_back(out.str());
        }
    for (const auto& [name, go] : b.objects)
        if (auto* button = go->GetComponent<Button>()) {
            const Color tint = go->GetComponent<ui::Image>()->Tint();
            auto out = line();
            out << name << " tint " << tint.r << "," << tint.a;
            lines.push_back(out.str());
            if (go->ActiveInHierarchy()) { // the pass's verdict is the one the widget gives itself
                EXPECT_EQ(tint == button->disabledColor, !button->IsInteractable()) << name;
            }
        }
    // What a press lands on, probed every 12 pixels; a row reads as runs of one hit.
    const int w = b.rt.GetScreen().Width(), h = b.rt.GetScreen().Height();
    for (int y = 6; y < h; y += 12) {
        auto out = line();
        out << "row " << y << ":";
        std::string last;
        int run = 0;
        for (int x = 6; x < w + 12; x += 12) {
            Graphic* hit = x < w ? b.ui->Raycast({x, y}) : nullptr;
            const std::string name = x >= w ? "end" : hit != nullptr ? hit->Owner().Name() : "-";
            if (name != last && run > 0)
                out << " " << last << "x" << run;
            run = name == last ? run + 1 : 1;
            last = name;
        }
        lines.push_back(out.str());
    }
    DrawList list;
    b.ui->BuildOverlay(list, w, h);
    for (size_t i = 0; i < list.vertices.size(); i += 4) {
        auto out = line();
        out << "quad " << i / 4 << ":";
        for (size_t k = i; k < i + 4 && k < list.vertices.size(); ++k) {
            const DrawVertex& v = list.vertices[k];
            out << " " << v.position.x << "," << v.position.y << "/" << v.color.r << "," << v.color.a;
        }
        lines.push_back(out.str());
    }
    return lines;
}

/// Empty when the snapshots match, else the first line that differs in each.
std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y)
            return "\n  " + x + "\n  " + y;
    }
    return "";
}

struct Change {
    const char* name;
    /// Applied in turn; the laid-out board is queried between them, the fresh one is not.
    std::vector<std::function<void(Board&)>> steps;
    bool changesTheScreen = true;
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"moved", {[](Board& b) {
             b.Rect("buttonA")->SetAnchoredPosition({-100, 150});
         }}},
        {"resized", {[](Board& b) {
             b.Rect("buttonB")->sizeDelta = {500, 120};
         }}},
        {"anchors", {[](Board& b) {
             b.Rect("buttonA")->SetAnchors({0, 0}, {0.5f, 0.5f});
         }}},
        {"pivot", {[](Board& b) {
             b.Rect("buttonB")->pivot = {0, 1};
         }}},
        {"turned", {[](Board& b) {
             b.Rect("buttonA")->GetTransform().SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 0, 1)));
         }}},
        {"scaled", {[](Board& b) {
             b.Rect("spinner")->GetTransform().SetLocalScale({0.5f, 2, 1});
         }}},
        {"parent moved", {[](Board& b) {
             b.Rect("panel")->SetAnchoredPosition({120, -80});
         }}},
        {"parent resized, stretched child follows", {[](Board& b) {
             b.Rect("panel")->sizeDelta = {600, 700};
         }}},
        {"parent turned", {[](Board& b) {
             b.Rect("panel")->GetTransform().SetLocalEulerAngles({0, 0, 12});
         }}},
        {"screen resized", {[](Board& b) { b.rt.GetScreen().SetSize(720, 1280); }}},
        {"canvas scaler", {[](Board& b) {
             b.Get<Canvas>("canvas")->referenceResolution = {720, 1280};
         }}},
        {"screen resized, canvas scales with the height", {[](Board& b) {
             b.Get<Canvas>("canvas")->matchWidthOrHeight = 1;
             b.rt.GetScreen().SetSize(960, 960);
         }}},
        {"deactivated", {[](Board& b) { b.Object("buttonB")->SetActive(false); }}},
        {"parent deactivated", {[](Board& b) { b.Object("panel")->SetActive(false); }}},
        {"moved while inactive, then activated",
         {[](Board& b) { b.Object("buttonB")->SetActive(false); },
          [](Board& b) {
              b.Rect("buttonB")->SetAnchoredPosition({-250, -300});
              b.Object("buttonB")->SetActive(true);
          }}},
        {"picture disabled", {[](Board& b) { b.Get<ui::Image>("buttonB")->SetEnabled(false); }}},
        {"not a raycast target", {[](Board& b) { b.Get<ui::Image>("buttonB")->raycastTarget = false; }}},
        {"group lets pointers through",
         {[](Board& b) { b.Get<CanvasGroup>("panel")->blocksRaycasts = false; }}},
        {"group faded", {[](Board& b) { b.Get<CanvasGroup>("panel")->alpha = 0.25f; }}},
        {"group not interactable", {[](Board& b) { b.Get<CanvasGroup>("panel")->interactable = false; }}},
        {"group above the canvas not interactable",
         {[](Board& b) { b.Get<CanvasGroup>("screen")->interactable = false; }}},
        {"group ignoring its parents under one that forbids",
         {[](Board& b) { b.Get<CanvasGroup>("screen")->interactable = false; },
          [](Board& b) { b.Get<CanvasGroup>("panel")->ignoreParentGroups = true; }}},
        {"forbidding group disabled",
         {[](Board& b) { b.Get<CanvasGroup>("panel")->interactable = false; },
          [](Board& b) { b.Get<CanvasGroup>("panel")->SetEnabled(false); }},
         false},
        {"widget not interactable", {[](Board& b) { b.Get<Button>("buttonA")->interactable = false; }}},
        {"reparented", {[](Board& b) {
             b.Object("buttonA")->GetTransform().SetParent(&b.Object("inner")->GetTransform(), false);
         }}},
        {"raised over its sibling",
         {[](Board& b) { b.Object("buttonA")->GetTransform().SetAsLastSibling(); }}},
        // While the outer canvas is off the inner one is a root laid out over the whole screen;
        // back inside, its rectangle must be worked out again although its own inputs are the
        // ones of before.
        {"nested canvas out and back in",
         {[](Board& b) { b.Get<Canvas>("canvas")->SetEnabled(false); },
          [](Board& b) { b.Get<Canvas>("canvas")->SetEnabled(true); }},
         false},
        {"moved away and back",
         {[](Board& b) {
              b.Rect("buttonA")->SetAnchoredPosition({-100, 150});
          },
          [](Board& b) {
              b.Rect("buttonA")->SetAnchoredPosition({-150, 200});
          }},
         false},
    };
    return changes;
}

TEST(LayoutReuse, AChangedScreenLaysOutAsIfItWereNew) {
    const std::vector<std::string> untouched = Snapshot(*std::make_unique<Board>());
    for (const Change& change : Changes()) {
        auto laidOut = std::make_unique<Board>();
        EXPECT_EQ(Difference(Snapshot(*laidOut), untouched), "") << change.name;
        for (const auto& step : change.steps) {
            step(*laidOut);
            Snapshot(*laidOut);
        }
        auto fresh = std::make_unique<Board>();
        for (const auto& step : change.steps)
            step(*fresh);
        const std::vector<std::string> expected = Snapshot(*fresh);
        EXPECT_EQ(Difference(Snapshot(*laidOut), expected), "")
            << change.name << ": laid out again, then fresh";
        if (change.changesTheScreen) {
            EXPECT_NE(Difference(expected, untouched), "") << change.name << " should show on the screen";
        }
    }
}

TEST(LayoutReuse, TheFrameAPressLandsOnFollowsAMoveBetweenQueries) {
    Board b;
    int clicks = 0;
    b.Get<Button>("buttonB")->onClick.AddListener([&clicks] { ++clicks; });
    const glm::vec2 centre = b.Rect("buttonB")->ScreenCenter(); // before any layout: the origin
    b.ui->UpdateLayout();
    const glm::vec2 onB = b.Rect("buttonB")->ScreenCenter();
    EXPECT_NE(centre, onB);
    ASSERT_EQ(b.ui->Raycast(onB), b.Get<ui::Image>("buttonB"));
    // Moved away between two queries of one frame: the next press there misses it at once.
    b.Rect("buttonB")->SetAnchoredPosition({0, 550});
    EXPECT_TRUE(b.ui->IsPointerOverUi(onB)); // the panel is still under it
    EXPECT_NE(b.ui->Raycast(onB), b.Get<ui::Image>("buttonB"));
    b.ui->Tap(onB);
    EXPECT_EQ(clicks, 0);
    // And a press where it went lands on it.
    b.ui->UpdateLayout();
    b.ui->Tap(b.Rect("buttonB")->ScreenCenter());
    EXPECT_EQ(clicks, 1);
}

} // namespace
