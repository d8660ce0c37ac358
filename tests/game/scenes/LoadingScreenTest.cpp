/*
 * Runs whole level changes from a home screen through the loading screen into the gameplay scene,
 * and checks what the player sees and what is saved on the way. The fixture points SaveManager at
 * a memory store, registers the loading scene and slows background loads, so a change lasts long
 * enough to sample. Watch starts a change, steps the runtime frame by frame and returns a
 * LevelChange, whose times are compared with the minimum load time and the fade. Further tests
 * open the loading scene directly, or do without it, to check its widgets, its instance handling
 * and the fallback.
 */
#include "ScreenTestKit.h"

#include "engine/log/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/LoadingController.h"
#include "game/scenes/LoadingScene.h"

using namespace screentest;
using game::GameSceneManager;
using game::LoadingController;
using game::Manager;
using game::ManagerObject;
using game::SaveManager;

namespace {

/// Frame by frame record of one level change through the loading screen.
struct LevelChange {
    std::vector<float> bar;           ///< displayed bar while the loading screen was up
    double loadingUpAt = -1;          ///< real seconds until the loading screen was live
    double readyAt = -1;              ///< until the background load was ready to activate
    double gameplayAt = -1;           ///< until the gameplay scene existed
    bool gameplayBeforeReady = false; ///< the gameplay scene was built before its load was ready
    bool barFullBeforeGameplay = false;
    bool progressSavedBeforeGameplay = false;
};

} // namespace

// Adds a save store and the loading scene to the ScreenStack fixture. The gameplay scene is a
// plain test screen under the real scene name. The store is a member, so it outlives the test body
// whose saves go into it.
class LoadingScreen : public ScreenStack {
protected:
    engine::MemorySettingsStore store;

    void SetUp() override {
        SaveManager::SetStore(&store);
        game::RegisterLoadingScene(rt);
        AddScreen("Home");
        AddScreen(GameSceneManager::GAMEPLAY_SCENE); // the real one is built by the level code
        rt.Scenes().SetBackgroundLoadFrames(30);     // slow enough to watch the bar
    }

    // Starts a level change and steps up to 600 frames, stopping in the frame where a new gameplay
    // screen is found. Times are real seconds since the call; a step that was not reached keeps
    // its -1, which callers can tell from a real time.
    LevelChange Watch(int minimumLoadTimeMilisec = 0) {
        LevelChange c;
        // A second change in one test starts with a gameplay screen already up. Remembering it
        // lets the loop tell the new screen from the old one, and the Ref reads absent once the
        // old one is unloaded.
        engine::Ref<TestScreen> previous(Screen(GameSceneManager::GAMEPLAY_SCENE));
        // An earlier change may have left its operation here with the progress already at the
        // ready mark. Comparing against it keeps that old value from setting readyAt too early.
        const auto previousLoad = Manager::LoadSceneOperation();
        const double start = rt.GetTime().UnscaledTime();
        GameSceneManager::LoadGamePlayScene(minimumLoadTimeMilisec);
        for (int i = 0; i < 600 && c.gameplayAt < 0; ++i) {
            rt.Frame(FRAME);
            const double now = rt.GetTime().UnscaledTime() - start;
            if (LoadingController* loading = LoadingController::Instance()) {
                if (c.loadingUpAt < 0)
                    c.loadingUpAt = now;
                // Only frames with a live loading screen add a sample, so bar.back() is the last
                // fill shown by the time the gameplay scene is found.
                c.bar.push_back(loading->DisplayedFill());
                EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, loading->DisplayedFill());
            }
            // Readiness is read before the gameplay check below. If both happen in one frame,
            // readyAt is set first and gameplayBeforeReady stays false.
            auto op = Manager::LoadSceneOperation();
            const bool ready = op != nullptr && op != previousLoad && op->Progress() >= 0.9f;
            if (c.readyAt < 0 && ready)
                c.readyAt = now;
            TestScreen* gameplay = Screen(GameSceneManager::GAMEPLAY_SCENE);
            if (gameplay != nullptr && gameplay != previous.Get()) {
                c.gameplayAt = now;
                c.gameplayBeforeReady = c.readyAt < 0;
                c.barFullBeforeGameplay = !c.bar.empty() && c.bar.back() == 1.0f;
                c.progressSavedBeforeGameplay = store.HasKey("PlayerProgress");
            }
        }
        return c;
    }
};

TEST_F(LoadingScreen, ALevelChangeGoesThroughTheLoadingScreenIntoTheGameplayScene) {
    OpenMain("Home");
    std::vector<std::string> loadStarts;
    Manager::SetOnSceneLoadStart([&](const std::string& name) { loadStarts.push_back(name); });
    SaveManager::PlayerProgressData().UnlockedLevel = 12;
    engine::LogCapture capture;
    LevelChange c = Watch();

    EXPECT_EQ(loadStarts, (std::vector<std::string>{"Loading", "GamePlayScene"}));
    EXPECT_TRUE(capture.Contains("Set Loading Instance"));
    ASSERT_GT(c.loadingUpAt, 0);
    ASSERT_GT(c.gameplayAt, 0);
    EXPECT_FALSE(c.gameplayBeforeReady) << "activation is held until the load is ready";
    EXPECT_TRUE(c.progressSavedBeforeGameplay);
    // Nothing in this test asks for a save, so a stored 12 shows that the level change wrote the
    // progress.
    EXPECT_NE(store.GetString("PlayerProgress").find("\"UnlockedLevel\":12"), std::string::npos);
    EXPECT_TRUE(store.HasKey("PlayerInventory"));
    // The bar creeps up, never back, and is full by the time the level shows.
    ASSERT_GE(c.bar.size(), 10u);
    EXPECT_TRUE(std::is_sorted(c.bar.begin(), c.bar.end()));
    // A bar that was full from its first sample would also count as sorted; starting below half
    // rules that out.
    EXPECT_LT(c.bar.front(), 0.5f);
    EXPECT_TRUE(c.barFullBeforeGameplay);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(LoadingController::Instance(), nullptr) << "absent once its scene is unloaded";
    EXPECT_EQ(rt.Scenes().GetSceneByName("Loading"), nullptr);
    EXPECT_EQ(Manager::MainController(), Screen(GameSceneManager::GAMEPLAY_SCENE));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"GamePlayScene"}));
    EXPECT_FALSE(Manager::LoadingSceneAsync());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error) + capture.Count(engine::LogLevel::Exception), 0u);
}

// Measures how long a ready load is held. The minimum time counts from readiness, not from the
// request, and the fade follows it. With 600 ms the gameplay scene is due 0.6 s plus one fade
// after readyAt, at most two frames early or four late; with 0 only the fade remains.
TEST_F(LoadingScreen, AMinimumLoadTimeHoldsTheActivationBack) {
    OpenMain("Home");
    struct Case {
        int minimumMs;
    };
    for (const Case k : {Case{0}, Case{600}}) {
        SCOPED_TRACE(k.minimumMs);
        LevelChange c = Watch(k.minimumMs);
        ASSERT_GT(c.readyAt, 0);
        ASSERT_GT(c.gameplayAt, 0);
        const double held = c.gameplayAt - c.readyAt;
        const double expected = k.minimumMs / 1000.0 + Manager::SceneFadeDuration();
        EXPECT_GE(held, expected - 2 * FRAME);
        EXPECT_LE(held, expected + 4 * FRAME);
        ASSERT_TRUE(Settle());
    }
}

TEST_F(LoadingScreen, TheLevelLoadsWhileTheGameIsPaused) {
    OpenMain("Home");
    // No game time passes at scale 0, so a wait or fade driven by it would not end, and Watch
    // would give up with gameplayAt at -1.
    rt.GetTime().SetTimeScale(0.0f);
    LevelChange c = Watch();
    EXPECT_GT(c.gameplayAt, 0);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(Manager::MainController(), Screen(GameSceneManager::GAMEPLAY_SCENE));
}

TEST_F(LoadingScreen, TheLoadingScreenShowsABackgroundATitleAndAHorizontalBar) {
    ASSERT_TRUE(Manager::Load(LoadingController::SCENE_NAME));
    ASSERT_TRUE(Settle());
    LoadingController* loading = LoadingController::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(Manager::MainController(), loading);
    ASSERT_NE(loading->title.Get(), nullptr);
    EXPECT_FALSE(loading->title->text.empty());
    ASSERT_NE(loading->loadingBar.Get(), nullptr);
    EXPECT_EQ(loading->loadingBar->type, engine::ui::ImageType::Filled);
    EXPECT_EQ(loading->loadingBar->fillMethod, engine::ui::FillMethod::Horizontal);
    engine::GameObject* background = rt.GetWorld().Find("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(ui->Raycast(Centre())->Owner().Name(), "Background");

    // Half way loaded: the bar heads for 0.5 / 0.9 of its width without jumping there.
    loading->SetLoadProgress(0.45f);
    rt.Frame(FRAME);
    EXPECT_LT(loading->DisplayedFill(), 0.5f);
    EXPECT_GT(loading->DisplayedFill(), 0.0f);
    // The fill approaches its target over several frames, so it gets 60 more before the exact
    // comparison.
    rt.RunFrames(60);
    EXPECT_FLOAT_EQ(loading->DisplayedFill(), 0.5f);
    EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount, 0.5f);

    // The back key does nothing on the loading screen.
    engine::LogCapture capture;
    input->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    EXPECT_FALSE(capture.Contains("Only added scene can be closed."));
    EXPECT_EQ(LoadingController::Instance(), loading);
}

TEST_F(LoadingScreen, WithoutALoadingSceneTheLevelStillLoadsAfterAnError) {
    engine::Runtime bare; // no "Loading" registered in this engine
    SaveManager::SetStore(&store);
    game::RegisterScreen<TestScreen>(
        bare, GameSceneManager::GAMEPLAY_SCENE,
        [](game::ScreenParts<TestScreen>& s) { s.controller->name = GameSceneManager::GAMEPLAY_SCENE; });
    engine::LogCapture capture;
    GameSceneManager::LoadGamePlayScene();
    // No frame has run yet, so the error comes from the call itself. The frames below then let the
    // gameplay scene load directly.
    EXPECT_TRUE(capture.Contains("'Loading'"));
    bare.RunFrames(60);
    EXPECT_NE(bare.GetWorld().FindObjectOfType<TestScreen>(), nullptr);
    EXPECT_EQ(Manager::MainSceneName(), GameSceneManager::GAMEPLAY_SCENE);
    EXPECT_TRUE(store.HasKey("PlayerProgress"));
}

TEST_F(LoadingScreen, ASecondLoadingScreenClearsTheInstanceAndClosesItself) {
    ASSERT_TRUE(Manager::Load(LoadingController::SCENE_NAME));
    ASSERT_TRUE(Settle());
    LoadingController* first = LoadingController::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Manager::Add(LoadingController::SCENE_NAME));
    ASSERT_TRUE(Settle());
    // The first controller is still alive and still the main screen, yet Instance reads null. Code
    // using Instance must therefore allow for null even while a loading screen is up.
    EXPECT_EQ(LoadingController::Instance(), nullptr);
    EXPECT_EQ(Manager::MainController(), first) << "the duplicate never becomes the main screen";
    EXPECT_EQ(Manager::ControllerList().size(), 1u);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<LoadingController>().size(), 1u)
        << "the duplicate was unloaded";
    EXPECT_FALSE(ManagerObj().m_ShieldActive);
}
