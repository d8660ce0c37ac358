/*
 * Checks how popups and a free-standing object play their show and hide animations. The fixture
 * registers popups whose SceneAnimation fades a canvas group and pops a panel, optionally with a
 * second animation as the dimming shield, and the tests step the runtime and look at the values in
 * between. Input stays blocked while a popup animates in, and OnShown, OnHidden and the opener's
 * callbacks come when the animations end. Durations are measured in unscaled time, so they hold
 * while the game is paused.
 */
#include "ScreenTestKit.h"

#include "engine/ui/CanvasGroup.h"
#include "game/scenes/SceneAnimation.h"

using namespace screentest;
using game::Manager;
using game::ManagerObject;

class ScreenAnimation : public ScreenStack {
protected:
    static constexpr float SHOW_SECONDS = 0.25f;

    /// A popup that fades its canvas and pops its panel, with an authored dimming shield
    /// when `authoredShield`.
    void AddAnimatedPopup(const std::string& name, bool authoredShield) {
        // The builder runs later, when the scene is loaded, so the flag is captured by value.
        AddScreen(name, [authoredShield](game::ScreenParts<TestScreen>& s) {
            engine::ui::RectTransform* panel = game::AddRect(&s.canvas->Owner(), "Panel", {800, 800});
            auto* animation = s.root->AddComponent<game::SceneAnimation>();
            animation->group = s.group;
            animation->panel = &panel->Owner();
            animation->duration = SHOW_SECONDS;
            s.controller->sceneAnimation = animation;
            if (authoredShield) {
                engine::ui::Image* dim = game::AddFullScreenImage(&s.canvas->Owner(), "AuthoredShield",
                                                                  engine::Color(0, 0, 0, 0.6f));
                auto* dimGroup = dim->Owner().AddComponent<engine::ui::CanvasGroup>();
                auto* dimAnimation = dim->Owner().AddComponent<game::SceneAnimation>();
                dimAnimation->group = dimGroup;
                // As long as the popup's own animation, so the dimming and the screen finish
                // together.
                dimAnimation->duration = SHOW_SECONDS;
                s.controller->m_Shield = dimAnimation;
            }
        });
    }
    /// Real seconds until `done`, at most 2.
    double SecondsUntil(const std::function<bool()>& done) {
        const double start = rt.GetTime().UnscaledTime();
        // The outcome of RunUntil is not passed on. If `done` stays false, the caller gets the
        // length of all 120 frames, far from the 0.25 s it compares with.
        RunUntil(done, 120);
        return rt.GetTime().UnscaledTime() - start;
    }
};

TEST_F(ScreenAnimation, AnAddedScreenIsShownAndHiddenOnRealTimeWithInputBlockedMeanwhile) {
    AddScreen("Home");
    AddAnimatedPopup("Popup", false);
    OpenMain("Home");
    rt.GetTime().SetTimeScale(0.0f);
    int shownCallbacks = 0, hiddenCallbacks = 0;
    ASSERT_TRUE(Manager::Add(
        "Popup", {}, [&] { ++shownCallbacks; }, [&] { ++hiddenCallbacks; }));
    // Stops in the first frame where the popup exists, so the checks below catch the animation
    // near its start.
    ASSERT_TRUE(RunUntil([this] { return Screen("Popup") != nullptr; }));
    TestScreen* popup = Screen("Popup");
    auto* group = popup->GetCanvas()->Owner().GetComponent<engine::ui::CanvasGroup>();
    engine::GameObject* panel = popup->sceneAnimation->panel.Get();
    EXPECT_EQ(ManagerObj().m_State, ManagerObject::State::SHIELD_ON);
    EXPECT_TRUE(ManagerObj().m_ShieldActive);
    rt.Frame(FRAME);
    rt.Frame(FRAME);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_EQ(ui->HandlerAt(Centre()), nullptr) << "nothing can be pressed while it animates";

    const double showTook = SecondsUntil([&] { return log.Count("Popup:OnShown") == 1; });
    // Two frames of the show ran before this clock started, so they are added back before
    // comparing with 0.25 s.
    EXPECT_NEAR(showTook + 2 * FRAME, SHOW_SECONDS, 2 * FRAME);
    EXPECT_EQ(shownCallbacks, 1);
    EXPECT_EQ(ManagerObj().m_State, ManagerObject::State::SHIELD_OFF);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(ui->HandlerAt(Centre()), popup->button.Get());

    // The controller goes away with its scene, so the raw pointer must not be used after Settle;
    // the Ref can still be tested.
    engine::Ref<TestScreen> closing(popup);
    Manager::Close(*popup);
    EXPECT_TRUE(ManagerObj().m_ShieldActive);
    // No frame has run since Close, so unlike the show time this one needs no correction.
    const double hideTook = SecondsUntil([&] { return log.Count("Popup:OnHidden") == 1; });
    EXPECT_NEAR(hideTook, SHOW_SECONDS, 2 * FRAME);
    EXPECT_EQ(hiddenCallbacks, 1);
    EXPECT_EQ(log.Count("Home:OnReFocus"), 1u);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(closing);
}

TEST_F(ScreenAnimation, AnAuthoredShieldIsPlayedInsteadOfCreatingOne) {
    AddScreen("Home");
    AddAnimatedPopup("Popup", true);
    OpenMain("Home");
    TestScreen* popup = AddPopup("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CreatedShield(), nullptr);
    EXPECT_EQ(rt.GetWorld().Find("Shield"), nullptr);
    game::SceneAnimation* dim = popup->m_Shield.Get();
    ASSERT_NE(dim, nullptr);
    EXPECT_FLOAT_EQ(dim->group->alpha, 1.0f) << "its show animation ran";
    Manager::Close(*popup);
    // Two frames are well short of the 0.25 s hide, so the alpha is caught on its way down.
    rt.Frame(FRAME);
    rt.Frame(FRAME);
    EXPECT_LT(dim->group->alpha, 1.0f) << "and its hide animation runs with the screen's";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
}

TEST_F(ScreenAnimation, AReplacedAnimationDropsItsCallback) {
    AddScreen("Home");
    OpenMain("Home");
    engine::GameObject* go = rt.GetWorld().CreateGameObject("Animated");
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* animation = go->AddComponent<game::SceneAnimation>();
    animation->group = group;
    int shown = 0, hidden = 0;
    animation->Show([&] { ++shown; });
    rt.Frame(FRAME);
    animation->Hide([&] { ++hidden; });
    // Hide has taken over from the unfinished show. The show's callback is dropped, not called
    // early, and the hide runs on to alpha 0.
    EXPECT_TRUE(animation->IsPlaying());
    rt.RunFrames(60);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(animation->IsPlaying());
    // Nothing to animate: finishes at once.
    auto* bare = go->AddComponent<game::SceneAnimation>();
    // This component has no group or panel, and no frame runs before the check, so Show has to
    // call back before it returns. `shown` was still 0, so the 1 comes from this call.
    bare->Show([&] { ++shown; });
    EXPECT_EQ(shown, 1);
}
