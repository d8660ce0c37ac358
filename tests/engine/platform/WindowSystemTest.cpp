/*
 * Feeds hand-made SDL events straight into WindowSystem::HandleEvent and checks what reaches the
 * listeners, the runtime and the components. The fixture joins a runtime, a window system without
 * a window, a recording listener and a probe component, so no real window or event queue takes
 * part. A last test checks the frame pacer on its own.
 */
#include <SDL2/SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ISdlEventListener.h"
#include "engine/platform/WindowSystem.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class RecordingListener : public ISdlEventListener {
public:
    void FeedSdlEvent(const SDL_Event& e) override { types.push_back(e.type); }
    std::vector<Uint32> types;
};

// Keeps each callback in order, so a repeated pause or focus call shows up as an extra element.
class LifecycleProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focuses.push_back(focused); }
    std::vector<bool> pauses, focuses;
};

SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class WindowEvents : public ::testing::Test {
protected:
    WindowEvents() {
        probe = rt.GetWorld().CreateGameObject("Probe")->AddComponent<LifecycleProbe>();
        windows.AddListener(&listener);
    }
    Runtime rt;
    WindowSystem windows{nullptr};
    RecordingListener listener;
    LifecycleProbe* probe = nullptr;
};

} // namespace

TEST_F(WindowEvents, EveryEventReachesEveryListener) {
    RecordingListener second;
    windows.AddListener(&second);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    windows.HandleEvent(rt, key);
    windows.HandleEvent(rt, motion);
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(listener.types, (std::vector<Uint32>{SDL_KEYDOWN, SDL_MOUSEMOTION, SDL_WINDOWEVENT}));
    EXPECT_EQ(second.types, listener.types);
    // The window system was given a plain pointer to this local object, so it is taken out before
    // the object goes out of scope. Its count then stays at 3 while the fixture's listener reaches
    // 4.
    windows.RemoveListener(&second);
    windows.HandleEvent(rt, key);
    EXPECT_EQ(second.types.size(), 3u);
    EXPECT_EQ(listener.types.size(), 4u);
}

// Lost focus and a minimised window are two separate reasons to pause. The runtime resumes when
// both are gone, so regaining focus alone is not enough here and the restore ends the pause.
TEST_F(WindowEvents, FocusAndMinimisePauseAndResumeOnce) {
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(rt.Paused());
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_MINIMIZED));    // already paused: no repeat
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // still minimised
    EXPECT_TRUE(rt.Paused());
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(rt.Paused());
    EXPECT_TRUE(windows.Focused());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe->focuses, (std::vector<bool>{false, true}));
}

TEST_F(WindowEvents, ResizeKeepsTheScreenCurrentAndQuitEndsTheLoop) {
    // The two numbers travel as data1 and data2, the new width and height; the safe area has to
    // follow the new size too.
    windows.HandleEvent(rt, WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280));
    EXPECT_EQ(rt.GetScreen().Width(), 720);
    EXPECT_EQ(rt.GetScreen().Height(), 1280);
    EXPECT_EQ(rt.GetScreen().SafeArea().width, 720.0f);
    EXPECT_FALSE(rt.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    windows.HandleEvent(rt, quit);
    EXPECT_TRUE(rt.QuitRequested());
}

TEST(FramePacer, AimsAtTheTargetRateAndReportsElapsedTime) {
    FramePacer pacer(60);
    EXPECT_DOUBLE_EQ(pacer.TargetPeriod(), 1.0 / 60.0);
    // A target of 0 means no pacing: the period becomes 0 instead of the result of a division by
    // zero.
    pacer.SetTargetFps(0);
    EXPECT_DOUBLE_EQ(pacer.TargetPeriod(), 0.0);
    // The first tick has no previous frame and reports one nominal frame.
    EXPECT_FLOAT_EQ(pacer.Tick(), 1.0f / 60.0f);
    // From the second tick on the value is measured, so the test can only ask for a positive one.
    EXPECT_GT(pacer.Tick(), 0.0f);
}
