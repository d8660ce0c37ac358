/*
 * Times and orders what happens when the main screen changes: fade to black, load, fade back.
 * Watch requests "Next" and records for each frame when the screen is built, when the shield state
 * returns to off and whether input was blocked until then; the tests compare that with the fade
 * duration in real seconds. Other tests follow the reports and log lines of a change, the switch
 * between a screen's own camera and the background one, and a first scene the manager did not
 * load. The last two cover background loads, where minimum time and fade come after readiness.
 */
#include "ScreenTestKit.h"

#include "engine/render/Camera.h"
#include "game/scenes/ActivateManagerCameraOnDestroy.h"

using namespace screentest;
using game::Manager;
using game::ManagerObject;

namespace {

/// What one main-screen change looked like, frame by frame.
struct ChangeTimeline {
    double sceneBuiltAfter = -1; ///< real seconds from the request until the new screen existed
    double fadedInAfter = -1;    ///< real seconds until the change was over
    float midAlpha = -1;         ///< transition shield alpha half way through the fade-out
    // Starts true and is cleared by the first sampled frame in which a handler can be reached or
    // the blocker is down.
    bool inputBlockedThroughout = true;
    // Set when OnShown is already logged in a frame where the change is still running.
    bool shownBeforeFadeIn = false;
};

} // namespace

class SceneFade : public ScreenStack {
protected:
    /// Changes the main screen from "Home" to "Next" and watches every frame.
    ChangeTimeline Watch(float fadeSeconds) {
        // Needs "Home" as the main screen, no "Next" alive and no "Next" lines in the log, because
        // the new screen and its OnShown are detected by presence alone. After 300 frames the loop
        // gives up and fadedInAfter stays -1.
        ChangeTimeline t;
        const double start = rt.GetTime().UnscaledTime();
        EXPECT_TRUE(Manager::Load("Next"));
        for (int frame = 0; frame < 300; ++frame) {
            rt.Frame(FRAME);
            const double elapsed = rt.GetTime().UnscaledTime() - start;
            ManagerObject& m = ManagerObj();
            // The first frame at or past half the fade gives the sample: for a fade of 0.4 s, the
            // first with 0.2 s elapsed, where a linear fade stands near 0.5. A zero fade takes no
            // sample and leaves -1.
            if (t.midAlpha < 0 && fadeSeconds > 0 && elapsed >= fadeSeconds * 0.5)
                t.midAlpha = m.sceneTransitionShield->CurrentColor().a;
            if (t.sceneBuiltAfter < 0 && Screen("Next") != nullptr)
                t.sceneBuiltAfter = elapsed;
            // The loop leaves before the input and OnShown checks, because in the frame that ends
            // the change the blocker may be down and OnShown may be logged.
            if (m.m_State == ManagerObject::State::SHIELD_OFF) {
                t.fadedInAfter = elapsed;
                break;
            }
            // Anything the player could press is covered while the change is under way.
            if (ui->HandlerAt(Centre()) != nullptr || !m.m_ShieldActive)
                t.inputBlockedThroughout = false;
            if (log.Count("Next:OnShown") != 0)
                t.shownBeforeFadeIn = true;
        }
        return t;
    }
};

TEST_F(SceneFade, TheFadeRunsOnRealTimeWhileTheGameIsPaused) {
    AddScreen("Home");
    AddScreen("Next");
    OpenMain("Home");
    struct Case {
        float fade;
    };
    for (const Case c : {Case{0.15f}, Case{0.4f}}) {
        SCOPED_TRACE(c.fade);
        Manager::SetSceneFadeDuration(c.fade);
        rt.GetTime().SetTimeScale(0.0f); // an ad is showing
        const double gameTime = rt.GetTime().GameTime();
        ChangeTimeline t = Watch(c.fade);
        EXPECT_EQ(rt.GetTime().GameTime(), gameTime) << "no game time passed";
        // One fade to black, the load in the next frame, one fade back; a frame of slack each.
        EXPECT_GE(t.sceneBuiltAfter, c.fade);
        EXPECT_LE(t.sceneBuiltAfter, c.fade + 2.5 * FRAME);
        EXPECT_GE(t.fadedInAfter, t.sceneBuiltAfter + c.fade - 1.5 * FRAME);
        EXPECT_LE(t.fadedInAfter, t.sceneBuiltAfter + c.fade + 1.5 * FRAME);
        // One frame moves the alpha by FRAME / fade, so the tolerance is one and a half such steps
        // and is wider for the shorter fade.
        EXPECT_NEAR(t.midAlpha, 0.5f, 1.5f * FRAME / c.fade) << "a linear fade to black";
        EXPECT_TRUE(t.inputBlockedThroughout);
        EXPECT_FALSE(t.shownBeforeFadeIn) << "OnShown waits for the end of the fade-in";
        EXPECT_EQ(log.Count("Next:OnShown"), 1u);
        EXPECT_FALSE(ManagerObj().m_ShieldActive);
        EXPECT_FALSE(ManagerObj().sceneTransitionShield->IsShown());
        EXPECT_NE(ui->HandlerAt(Centre()), nullptr) << "the new screen takes the pointer again";
        // Back to "Home" for the next case.
        rt.GetTime().SetTimeScale(1.0f);
        // Replacing "Next" and clearing the log are both needed: the next Watch would otherwise
        // find the old screen and the old OnShown line in its first frame.
        OpenMain("Home");
        log.lines.clear();
    }
}

TEST_F(SceneFade, WithoutAFadeTheMainScreenChangesInTheNextFrame) {
    AddScreen("Home");
    AddScreen("Next");
    OpenMain("Home");
    Manager::SetSceneFadeDuration(0.0f);
    ChangeTimeline t = Watch(0.0f);
    // Both times are one frame, so without a fade the scene is built and the change is over within
    // the same frame.
    EXPECT_NEAR(t.sceneBuiltAfter, FRAME, 1e-6);
    EXPECT_NEAR(t.fadedInAfter, FRAME, 1e-6);
    EXPECT_FALSE(ManagerObj().sceneTransitionShield->IsShown()) << "no black fade";
    EXPECT_EQ(Manager::MainController(), Screen("Next"));
    EXPECT_EQ(ManagerObj().m_State, ManagerObject::State::SHIELD_OFF);
    EXPECT_FALSE(ManagerObj().m_ShieldActive);
}

TEST_F(SceneFade, AChangeReportsItsStartAndTheNewMainScreenAndHidesTheOldOne) {
    AddScreen("Home");
    AddScreen("Next");
    AddScreen("Popup");
    OpenMain("Home");
    engine::Ref<TestScreen> popup(AddPopup("Popup"));
    std::vector<std::string> reports;
    Manager::SetOnSceneLoadStart([&](const std::string& name) { reports.push_back("start " + name); });
    Manager::SetOnSceneLoaded([&](game::Controller& c) { reports.push_back("loaded " + c.SceneName()); });
    log.lines.clear();
    ASSERT_TRUE(Manager::Load("Next", 3));
    // No frame has run yet. The start report, the main scene name and the scene data already
    // belong to "Next", while the loaded report waits until the screen exists.
    EXPECT_EQ(reports, (std::vector<std::string>{"start Next"}));
    EXPECT_EQ(Manager::MainSceneName(), "Next");
    EXPECT_EQ(Manager::InterSceneDatas().size(), 1u) << "a new main screen forgets every other screen's data";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(reports, (std::vector<std::string>{"start Next", "loaded Next"}));
    // "Home" is hidden before "Next" becomes active. The popup has no line here: one removed by a
    // change of main screen gets no OnHidden, and "Home" gets no OnReFocus.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Home:OnHidden", "Next:OnActive", "Next:OnShown"}));
    EXPECT_FALSE(popup) << "popups go with the main screen";
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Next"}));
}

TEST_F(SceneFade, AScreenWithItsOwnCameraHidesTheBackgroundCameraUntilItGoes) {
    AddScreen("Home");
    AddScreen("World", [](game::ScreenParts<TestScreen>& s) {
        engine::GameObject* cameraObject = s.root->GetWorld().CreateGameObject("Main Camera");
        // Parented to the screen's root, the camera is destroyed together with the screen, and
        // that is what brings the background camera back.
        cameraObject->GetTransform().SetParent(&s.root->GetTransform(), false);
        s.controller->m_Camera = cameraObject->AddComponent<engine::Camera>();
    });
    OpenMain("Home");
    engine::GameObject& background = ManagerObj().m_BgCamera->Owner();
    EXPECT_TRUE(background.ActiveInHierarchy());
    TestScreen* world = OpenMain("World");
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(background.ActiveInHierarchy());
    EXPECT_NE(world->m_Camera->Owner().GetComponent<game::ActivateManagerCameraOnDestroy>(), nullptr);
    OpenMain("Home");
    EXPECT_TRUE(background.ActiveInHierarchy()) << "shown again when the screen's camera went";
}

TEST_F(SceneFade, TheFirstSceneLoadedWithoutTheManagerBecomesTheMainScreen) {
    AddScreen("Home");
    // Goes straight to the scene loader, not through Manager::Load, so the manager has to adopt
    // the controller and create its scene data itself.
    ASSERT_TRUE(rt.Scenes().LoadScene("Home"));
    ASSERT_TRUE(Settle());
    TestScreen* home = Screen("Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Manager::MainController(), home);
    EXPECT_EQ(Manager::MainSceneName(), "Home");
    EXPECT_EQ(home->sceneData->scene, rt.Scenes().GetSceneByName("Home")->Handle());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Home:OnActive", "Home:OnShown"}));
    // The manager object and its event system survive every later change.
    EXPECT_TRUE(ManagerObj().Owner().GetScene()->IsPersistent());
    engine::GameObject* events = rt.GetWorld().Find("PersistentEventSystem");
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->GetScene()->IsPersistent());
}

TEST_F(SceneFade, ABackgroundLoadReportsProgressAndActivatesOnlyWhenReadyAndFaded) {
    AddScreen("Home");
    AddScreen("Next");
    OpenMain("Home");
    rt.Scenes().SetBackgroundLoadFrames(20);
    std::vector<float> progress;
    int loadedCalls = 0;
    const double start = rt.GetTime().UnscaledTime();
    // Passes 5 as the data and 300 ms as the minimum load time. The first callback marks the end
    // of that minimum time, before the fade-out starts, which is why loadedAt lies between readyAt
    // and builtAt.
    ASSERT_TRUE(Manager::LoadAsync(
        "Next", 5, [&] { ++loadedCalls; }, [&](float p) { progress.push_back(p); }, 300));
    EXPECT_TRUE(Manager::LoadingSceneAsync());
    auto op = Manager::LoadSceneOperation();
    ASSERT_NE(op, nullptr);
    double readyAt = -1, loadedAt = -1, builtAt = -1;
    for (int i = 0; i < 300 && builtAt < 0; ++i) {
        rt.Frame(FRAME);
        const double now = rt.GetTime().UnscaledTime() - start;
        // 0.9 is the progress at which a held load is ready; the scene itself is built only on
        // activation.
        if (readyAt < 0 && op->Progress() >= 0.9f)
            readyAt = now;
        if (loadedAt < 0 && loadedCalls > 0)
            loadedAt = now;
        if (Screen("Next") != nullptr)
            builtAt = now;
    }
    ASSERT_GT(readyAt, 0);
    ASSERT_GT(loadedAt, 0);
    ASSERT_GT(builtAt, 0);
    // Ready, then the minimum load time, then the fade-out, then the scene activates.
    EXPECT_GE(loadedAt - readyAt, 0.3 - FRAME);
    EXPECT_LE(loadedAt - readyAt, 0.3 + 3 * FRAME);
    EXPECT_GE(builtAt - loadedAt, Manager::SceneFadeDuration() - FRAME);
    EXPECT_LE(builtAt - loadedAt, Manager::SceneFadeDuration() + 3 * FRAME);
    EXPECT_EQ(loadedCalls, 1);
    ASSERT_GE(progress.size(), 5u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress is reported while the load is still running; the ready mark itself is not passed to
    // the callback.
    EXPECT_LT(progress.back(), 0.9f);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Manager::LoadingSceneAsync());
    EXPECT_EQ(std::any_cast<int>(Screen("Next")->received), 5);
    EXPECT_EQ(Manager::MainController(), Screen("Next"));
}

TEST_F(SceneFade, ASecondBackgroundLoadIsReportedAndCarriedOutWithoutStallingTheFirst) {
    AddScreen("Home");
    AddScreen("First");
    AddScreen("Second");
    OpenMain("Home");
    rt.Scenes().SetBackgroundLoadFrames(10);
    engine::LogCapture capture;
    ASSERT_TRUE(Manager::LoadAsync("First"));
    // Three of the ten load frames, so the first load is still under way when the second is
    // requested.
    rt.RunFrames(3);
    // The request is accepted although it logs an exception: the call returns true and the second
    // screen is carried through with its data.
    ASSERT_TRUE(Manager::LoadAsync("Second", 2));
    EXPECT_TRUE(capture.Contains("Loading multiple scenes async at the same time is not supported."));
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception), 1u);
    ASSERT_TRUE(Settle()) << "the held first load must not hold the second back for ever";
    EXPECT_EQ(Manager::MainController(), Screen("Second"));
    EXPECT_EQ(std::any_cast<int>(Screen("Second")->received), 2);
    // The first load gives way completely, leaving neither a live screen nor a stack entry.
    EXPECT_EQ(Screen("First"), nullptr);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Second"}));
    EXPECT_FALSE(Manager::LoadingSceneAsync());
    // Background loads work on afterwards.
    ASSERT_TRUE(Manager::LoadAsync("Home"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Manager::MainController(), Screen("Home"));
}
