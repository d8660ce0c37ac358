/*
 * Checks that pausing a runtime stops game time, component updates, coroutines, tweens and
 * rendering while real time goes on, and that play continues from the same point afterwards. The
 * fixture attaches probes to one runtime: a component and an engine system count their hooks,
 * while a coroutine and a tween write into fixture fields. The tests step frames by hand, change
 * the paused state directly, from the paused hook or through SDL focus events, and compare the
 * counts before and after.
 */
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Coroutine.h"
#include "engine/platform/WindowSystem.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

/// Counts the hooks that must wait while the game is in the background.
struct Ticker : Component {
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
};

/// Counts which of its hooks ran, and can resume the runtime from its paused hook the way the
/// window does on regaining focus.
struct HookCounter : EngineSystem {
    int frameBegins = 0, renders = 0, pausedFrames = 0;
    // The count is raised before it is compared, so it starts at 1 and the default of -1 never
    // matches: the hook then leaves the pause alone.
    int resumeAfterPausedFrames = -1;
    void OnFrameBegin(Runtime&) override { ++frameBegins; }
    void OnRender(Runtime&) override { ++renders; }
    void OnPausedFrame(Runtime& runtime) override {
        if (++pausedFrames == resumeAfterPausedFrames)
            runtime.SetPaused(false);
    }
};

Coroutine CountGameSeconds(int* ticks) {
    for (;;) {
        co_await WaitForSeconds(0.1);
        ++*ticks;
    }
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class PausedRuntime : public ::testing::Test {
protected:
    PausedRuntime() {
        ticker = rt.GetWorld().CreateGameObject("Ticker")->AddComponent<Ticker>();
        hooks = rt.AddSystem(std::make_unique<HookCounter>());
        // The coroutine and the tween below keep writing into fixture fields, so those fields must
        // stay in place as long as the runtime is stepped.
        ticker->StartCoroutine(CountGameSeconds(&sequenceTicks));
        Tweens::Float(0.0f, 1.0f, 2.0f, [this](float v) { tweened = v; });
    }
    Runtime rt;
    Ticker* ticker = nullptr;
    HookCounter* hooks = nullptr;
    int sequenceTicks = 0;
    float tweened = 0.0f;
};

} // namespace

TEST_F(PausedRuntime, FreezesGameTimeAndEveryGameHookUntilResumed) {
    rt.RunFrames(30);
    const double gameTime = rt.GetTime().GameTime();
    const long long frames = rt.GetTime().FrameCount();
    const int updates = ticker->updates, fixed = ticker->fixedUpdates, late = ticker->lateUpdates;
    const int ticks = sequenceTicks, renders = hooks->renders, begins = hooks->frameBegins;
    const float value = tweened;
    ASSERT_GT(ticks, 0);
    ASSERT_GT(value, 0.0f);

    rt.SetPaused(true);
    rt.RunFrames(60);
    EXPECT_DOUBLE_EQ(rt.GetTime().GameTime(), gameTime);
    EXPECT_EQ(rt.GetTime().FrameCount(), frames);
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(ticker->fixedUpdates, fixed);
    EXPECT_EQ(ticker->lateUpdates, late);
    EXPECT_EQ(sequenceTicks, ticks);
    EXPECT_FLOAT_EQ(tweened, value);
    EXPECT_EQ(hooks->renders, renders);
    EXPECT_EQ(hooks->frameBegins, begins);
    EXPECT_EQ(hooks->pausedFrames, 60);
    // 30 frames before the pause and 60 during it, at the default 1/60 s, make 1.5 s.
    EXPECT_NEAR(rt.GetTime().UnscaledTime(), 1.5, 1e-4) << "real time still passes";

    // Resumed, the game carries on where it stopped: no catching up on the time away.
    rt.SetPaused(false);
    rt.RunFrames(30);
    EXPECT_NEAR(rt.GetTime().GameTime(), gameTime + 0.5, 1e-4);
    EXPECT_EQ(ticker->updates, updates + 30);
    // Half a second holds 0.5 / 0.02 = 25 physics steps and 0.5 / 0.1 = 5 coroutine ticks; one
    // either way is allowed, since the remainder carried over the pause shifts where they fall.
    EXPECT_NEAR(ticker->fixedUpdates, fixed + 25, 1);
    EXPECT_NEAR(sequenceTicks, ticks + 5, 1);
    EXPECT_GT(tweened, value);
    // About 1 s of the tween's 2 s has been played. Had the paused second counted too, it would be
    // at its end.
    EXPECT_LT(tweened, 1.0f);
}

TEST_F(PausedRuntime, APausedSystemHookCanResumeTheGame) {
    rt.SetPaused(true);
    hooks->resumeAfterPausedFrames = 5;
    rt.RunFrames(10);
    EXPECT_FALSE(rt.Paused());
    // The fifth paused frame lifts the pause but runs no Update itself, so the 10 frames split
    // into 5 paused and 5 played.
    EXPECT_EQ(hooks->pausedFrames, 5);
    EXPECT_EQ(ticker->updates, 5);
    EXPECT_EQ(rt.GetTime().FrameCount(), 5);
}

// The window's way: focus lost pauses, the window keeps polling in the background, and the
// focus coming back resumes the game.
TEST_F(PausedRuntime, TheWindowKeepsPollingAndRegainingFocusResumes) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The SDL event queue is shared by the whole process; a focus event left in it could change
    // the paused state before the test pushes its own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    rt.AddSystem(std::make_unique<WindowSystem>(nullptr));
    rt.RunFrames(10);
    ASSERT_EQ(ticker->updates, 10);

    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    rt.RunFrames(20);
    EXPECT_TRUE(rt.Paused());
    EXPECT_EQ(ticker->updates, 11) << "the frame that heard the event finishes; then the game waits";

    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    rt.RunFrames(10);
    EXPECT_FALSE(rt.Paused());
    EXPECT_EQ(ticker->updates, 11 + 9) << "heard in a paused frame, the game runs from the next";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
