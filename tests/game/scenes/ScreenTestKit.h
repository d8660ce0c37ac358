#pragma once
// Shared scaffolding of the screen stack tests: a headless runtime with touch input and the
// UI system, screens that record their hooks, and frame helpers on the virtual clock.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/Controller.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"

namespace screentest {

/// Every hook a test screen receives, as "Scene:Hook" lines in call order.
struct HookLog {
    std::vector<std::string> lines;
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
};

/// A screen whose name is set by its builder; it records its hooks and the data it got.
class TestScreen : public game::Controller {
public:
    std::string name;
    HookLog* log = nullptr;
    std::any received;
    bool ownBackKey = false; ///< count the back key instead of closing
    engine::Ref<engine::ui::Button> button;
    int clicks = 0;

    std::string SceneName() const override { return name; }
    void OnActive(const std::any& data) override {
        received = data;
        Record("OnActive");
    }
    void OnShown() override { Record("OnShown"); }
    void OnHidden() override { Record("OnHidden"); }
    void OnReFocus() override { Record("OnReFocus"); }
    void OnKeyBack() override {
        Record("OnKeyBack");
        if (!ownBackKey)
            Controller::OnKeyBack();
    }

private:
    void Record(const std::string& hook) {
        if (log != nullptr)
            log->lines.push_back(name + ":" + hook);
    }
};

class ScreenStack : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::TouchInput* input = rt.AddSystem(std::make_unique<engine::TouchInput>());
    engine::ui::UiSystem* ui = rt.AddSystem(std::make_unique<engine::ui::UiSystem>(rt));
    HookLog log;

    static constexpr float FRAME = 1.0f / 60.0f;

    /// Registers a test screen with a full-screen button in the middle of its canvas.
    void AddScreen(const std::string& name, std::function<void(game::ScreenParts<TestScreen>&)> extra = {}) {
        game::RegisterScreen<TestScreen>(rt, name, [this, name, extra](game::ScreenParts<TestScreen>& s) {
            s.controller->name = name;
            s.controller->log = &log;
            engine::ui::Button* b =
                game::AddButton(&s.canvas->Owner(), "Button", name, engine::Color::Gray(), {600, 300});
            TestScreen* c = s.controller;
            b->onClick.AddListener([c] { ++c->clicks; });
            c->button = b;
            if (extra)
                extra(s);
        });
    }
    /// Runs frames until `done` holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            rt.Frame(FRAME);
        }
        return done();
    }
    /// Runs frames until nothing changes any more: no fade, no shield, nothing loading.
    bool Settle() {
        return RunUntil([this] {
            game::ManagerObject* m = game::Manager::ExistingObject();
            return m != nullptr && m->m_State == game::ManagerObject::State::SHIELD_OFF &&
                   !m->m_ShieldActive && !rt.Scenes().Busy();
        });
    }
    /// Loads `name` as the main screen and waits until it is set up and faded in.
    TestScreen* OpenMain(const std::string& name, std::any data = {}) {
        EXPECT_TRUE(game::Manager::Load(name, std::move(data)));
        EXPECT_TRUE(Settle());
        return Screen(name);
    }
    TestScreen* AddPopup(const std::string& name, std::any data = {}) {
        EXPECT_TRUE(game::Manager::Add(name, std::move(data)));
        EXPECT_TRUE(Settle());
        return Screen(name);
    }
    /// The live screen of that scene, or null.
    TestScreen* Screen(const std::string& name) {
        for (TestScreen* s : rt.GetWorld().FindObjectsOfType<TestScreen>())
            if (s->name == name)
                return s;
        return nullptr;
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (const auto& c : game::Manager::ControllerList())
            names.push_back(c->SceneName());
        return names;
    }
    game::ManagerObject& ManagerObj() { return *game::Manager::Object(); }
    glm::vec2 Centre() {
        return {static_cast<float>(rt.GetScreen().Width()) * 0.5f,
                static_cast<float>(rt.GetScreen().Height()) * 0.5f};
    }
};

} // namespace screentest
