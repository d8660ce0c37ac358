/*
 * Drives the touch service through runtime frames and checks finger tracking, keys, listeners, SDL
 * translation and the timed script. A test queues input through the Script calls, hand-built SDL
 * events or the timed script, then runs rt.Frame to have it applied. After the frame it reads the
 * polled state, such as Fingers and GetKeyDown, and the lines the recorder gathered from the
 * callbacks. Each test gets its own runtime, service and recorder, so finger indices and frame
 * numbers start over. Tests with several steps clear the recorder in between, so that a comparison
 * sees one step's calls.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/IPointerOverUi.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/WindowSystem.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records every callback as one line so a test can compare whole sequences.
struct Recorder {
    // All four kinds of callback share one list, so their order relative to each other can be
    // compared as well.
    std::vector<std::string> lines;
    // Copies taken at the time of each update, so they still show that call's delta after the
    // service has moved on.
    std::vector<Finger> updates;
    // The lambdas capture this, so the recorder must stay at the same address for as long as the
    // service may call them.
    void Attach(TouchInput& input) {
        input.AddFingerDownListener(
            [this](const Finger& f) { lines.push_back("down " + std::to_string(f.index)); });
        input.AddFingerUpdateListener([this](const Finger& f) {
            lines.push_back("update " + std::to_string(f.index));
            updates.push_back(f);
        });
        input.AddFingerUpListener(
            [this](const Finger& f) { lines.push_back("up " + std::to_string(f.index)); });
        input.AddKeyDownListener(
            [this](InputKey k) { lines.push_back(std::string("key ") + InputKeyName(k)); });
    }
    void Clear() {
        lines.clear();
        updates.clear();
    }
};

// A UI with one button covering the bottom 100 pixel rows.
struct BottomBarUi : IPointerOverUi {
    int queries = 0;
    bool IsPointerOverUi(glm::vec2 pixel) override {
        ++queries;
        // Pixel y counts upward from the bottom of the screen, so the bar is the range below 100:
        // y = 50 is on it, y = 500 is not.
        return pixel.y < 100.0f;
    }
};

// rt must be declared before input, whose initialiser hands the service to the runtime and keeps
// just a raw pointer to it. SetUp attaches the recorder before the test body runs, so it is
// registered ahead of the listeners a test adds.
class TouchInputTest : public ::testing::Test {
protected:
    Runtime rt;
    TouchInput* input = rt.AddSystem(std::make_unique<TouchInput>());
    Recorder rec;
    void SetUp() override { rec.Attach(*input); }
};

// Follows one pointer through press, movement, rest and release. The id 7 is chosen by the caller,
// while index 0 is assigned by the service and is what the recorded lines show.
TEST_F(TouchInputTest, FingerDownUpdatesWithDeltasThenUp) {
    input->ScriptPointerDown(7, {100, 200});
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"down 0", "update 0"}));
    ASSERT_EQ(input->Fingers().size(), 1u);
    const Finger& f = input->Fingers()[0];
    EXPECT_EQ(f.pointerId, 7);
    EXPECT_EQ(f.position, glm::vec2(100, 200));
    EXPECT_EQ(f.screenDelta, glm::vec2(0, 0)) << "no movement in the first frame";
    EXPECT_TRUE(f.wentDownThisFrame);

    rec.Clear();
    input->ScriptPointerMove(7, {110, 190});
    input->ScriptPointerMove(7, {130, 180}); // two moves in one frame add up
    rt.Frame(1.0f / 60);
    ASSERT_EQ(rec.updates.size(), 1u);
    // The delta covers the whole frame, 130 - 100 = 30 and 180 - 200 = -20, and arrives in one
    // update instead of one per move.
    EXPECT_EQ(rec.updates[0].screenDelta, glm::vec2(30, -20));
    EXPECT_FALSE(rec.updates[0].wentDownThisFrame);

    rec.Clear();
    rt.Frame(1.0f / 60); // held still: still updated, with a zero delta
    ASSERT_EQ(rec.updates.size(), 1u);
    EXPECT_EQ(rec.updates[0].screenDelta, glm::vec2(0, 0));

    rec.Clear();
    input->ScriptPointerUp(7);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"up 0"})) << "a lifted finger gets no update";
    EXPECT_TRUE(input->Fingers().empty());
    ASSERT_EQ(input->FingersUpThisFrame().size(), 1u);
    // The up event carries no position, so the lifted finger reports the last place it moved to.
    EXPECT_EQ(input->FingersUpThisFrame()[0].position, glm::vec2(130, 180));

    // A lifted finger is listed for one frame; the next quiet frame empties the list and calls no
    // listener.
    rec.Clear();
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_TRUE(input->FingersUpThisFrame().empty());
}

// A stray move or up must not create a finger, which would otherwise stay down with no release to
// end it.
TEST_F(TouchInputTest, MovesAndUpsOfPointersThatAreNotDownAreIgnored) {
    input->ScriptPointerMove(1, {5, 5});
    input->ScriptPointerUp(1);
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_FALSE(input->AnyFingerDown());
}

TEST_F(TouchInputTest, TwoFingersGetTheLowestFreeIndicesAndMoveIndependently) {
    input->ScriptPointerDown(10, {0, 500});
    input->ScriptPointerDown(20, {300, 500});
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 2u);
    EXPECT_EQ(input->Fingers()[0].index, 0);
    EXPECT_EQ(input->Fingers()[1].index, 1);

    rec.Clear();
    // Only pointer 20 moves, 310 - 300 = 10, yet both fingers get an update; the resting one has a
    // zero delta.
    input->ScriptPointerMove(20, {310, 500});
    rt.Frame(1.0f / 60);
    ASSERT_EQ(rec.updates.size(), 2u);
    EXPECT_EQ(rec.updates[0].screenDelta, glm::vec2(0, 0));
    EXPECT_EQ(rec.updates[1].screenDelta, glm::vec2(10, 0));

    // Lifting finger 0 frees its index for the next touch; finger 1 keeps its own.
    input->ScriptPointerUp(10);
    rt.Frame(1.0f / 60);
    input->ScriptPointerDown(30, {50, 50});
    rt.Frame(1.0f / 60);
    // Looked up by index, because after a finger is lifted and another added, a position in
    // Fingers() need not equal the finger's index.
    ASSERT_NE(input->FindFinger(0), nullptr);
    EXPECT_EQ(input->FindFinger(0)->pointerId, 30);
    EXPECT_EQ(input->FindFinger(1)->pointerId, 20);
    EXPECT_EQ(input->FindFinger(2), nullptr);
}

// The up is applied in the same frame as the down, so the finger is gone before updates are sent
// and no update line appears between the two.
TEST_F(TouchInputTest, TapWithinOneFrameIsReportedDownThenUp) {
    input->ScriptPointerDown(1, {10, 10});
    input->ScriptPointerUp(1);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"down 0", "up 0"}));
}

TEST_F(TouchInputTest, OverUiIsAskedAtTheDownPointAndEveryFrame) {
    BottomBarUi ui;
    // The service keeps this pointer while the local ui lives on the test's stack, so the test
    // must detach it before returning; the call with nullptr at the end does that too.
    input->SetPointerOverUi(&ui);
    input->ScriptPointerDown(1, {50, 50});  // on the bar
    input->ScriptPointerDown(2, {50, 500}); // above it
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 2u);
    EXPECT_TRUE(input->Fingers()[0].startedOverUi);
    EXPECT_TRUE(input->Fingers()[0].isOverUi);
    EXPECT_FALSE(input->Fingers()[1].startedOverUi);

    // Dragging off the bar clears "over UI" but a finger keeps where it started.
    input->ScriptPointerMove(1, {50, 400});
    // The two fingers swap places: pointer 1 goes from y 50 to 400 and leaves the bar, pointer 2
    // goes from 500 to 20 and enters it. Only isOverUi follows them.
    input->ScriptPointerMove(2, {50, 20});
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(input->Fingers()[0].startedOverUi);
    EXPECT_FALSE(input->Fingers()[0].isOverUi);
    EXPECT_FALSE(input->Fingers()[1].startedOverUi);
    EXPECT_TRUE(input->Fingers()[1].isOverUi);
    EXPECT_TRUE(input->IsPointerOverUi({1, 1}));

    input->SetPointerOverUi(nullptr);
    EXPECT_FALSE(input->IsPointerOverUi({1, 1})) << "without a UI nothing is over it";
}

// GetKeyDown and GetKeyUp are true for the one frame of the change, while GetKey stays true for as
// long as the key is held.
TEST_F(TouchInputTest, KeysReportDownHeldAndUp) {
    input->ScriptKeyDown(InputKey::W);
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(input->GetKeyDown(InputKey::W));
    EXPECT_TRUE(input->GetKey(InputKey::W));
    EXPECT_FALSE(input->GetKeyDown(InputKey::S));
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"key W"}));

    rec.Clear();
    input->ScriptKeyDown(InputKey::W); // already held: no second press
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(input->GetKeyDown(InputKey::W));
    EXPECT_TRUE(input->GetKey(InputKey::W));
    EXPECT_TRUE(rec.lines.empty());

    input->ScriptKeyUp(InputKey::W);
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(input->GetKeyUp(InputKey::W));
    EXPECT_FALSE(input->GetKey(InputKey::W));
    // A frame without key events ends the up state.
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(input->GetKeyUp(InputKey::W));
}

TEST_F(TouchInputTest, ListenerMayRemoveItselfAndAFailingListenerIsLogged) {
    LogCapture log;
    int calls = 0;
    int id = 0;
    // The lambda must capture id by reference: its value is known only once AddFingerDownListener
    // has returned, after the lambda was built.
    id = input->AddFingerDownListener([&](const Finger&) {
        ++calls;
        input->RemoveListener(id);
    });
    input->AddFingerDownListener([](const Finger&) { throw std::runtime_error("boom"); });
    // Two presses in one frame give two rounds of callbacks. The first listener removes itself in
    // round one, so calls stays at 1, and the throwing listener runs in both rounds.
    input->ScriptPointerDown(1, {1, 1});
    input->ScriptPointerDown(2, {2, 2});
    rt.Frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("boom"));
    // The recorder still hears finger 1, so the exception thrown for finger 0 did not stop the
    // remaining events of the frame.
    EXPECT_EQ(std::count(rec.lines.begin(), rec.lines.end(), "down 1"), 1) << "later listeners still run";
}

TEST_F(TouchInputTest, ListenerAddedDuringACallbackHearsFromTheNextEvent) {
    int late = 0;
    bool addedOnce = false;
    input->AddFingerDownListener([&](const Finger& f) {
        // Without this guard finger 1 would add another 64 listeners.
        if (addedOnce)
            return;
        addedOnce = true;
        // Enough additions to make the container grow while this callback runs.
        for (int i = 0; i < 64; ++i)
            input->AddFingerDownListener([&](const Finger&) { ++late; });
        // f is read after the additions on purpose: if growing the container moved or destroyed
        // the running callback, its captures and argument would be at risk here.
        EXPECT_EQ(f.index, 0) << "the running callback's own state is intact";
    });
    input->ScriptPointerDown(1, {1, 1});
    input->ScriptPointerDown(2, {2, 2});
    rt.Frame(1.0f / 60);
    // 64 listeners times one event gives 64; hearing finger 0 as well would give 128.
    EXPECT_EQ(late, 64) << "added during finger 0's call, they hear finger 1 only";
}

// --- SDL events -------------------------------------------------------------------------------

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // The event is zeroed first, so fields the helper does not set have a fixed value. Coordinates
    // are window ones, with y growing downward.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// state is the mask of buttons held during the motion; 0 means the mouse is merely hovering.
SDL_Event MouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives touch positions as fractions of the window from 0 to 1, not as pixels, with y growing
// downward.
SDL_Event Touch(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A nonzero repeat marks a key-down that the system generates while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST_F(TouchInputTest, SdlMouseIsFingerZeroWithTheYAxisFlipped) {
    rt.GetScreen().SetSize(540, 960);
    input->FeedSdlEvent(MouseMotion(10, 10, 0)); // hover: no finger
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0));
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 1u);
    const Finger& f = input->Fingers()[0];
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.source, PointerSource::Mouse);
    // The flip is height - 1 - y: 960 - 1 - 0 = 959. Without the -1 the top row would land at 960,
    // one past the last pixel row.
    EXPECT_EQ(f.position, glm::vec2(100, 959)) << "the top pixel row is the highest y";

    input->FeedSdlEvent(MouseMotion(120, 100, SDL_BUTTON_LMASK));
    rt.Frame(1.0f / 60);
    // 959 - 100 = 859, and the delta is 859 - 959 = -100, so deltas are taken after the flip.
    EXPECT_EQ(input->Fingers()[0].position, glm::vec2(120, 859));
    EXPECT_EQ(input->Fingers()[0].screenDelta, glm::vec2(20, -100)) << "moving down the window is -y";

    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 959));
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(input->Fingers().empty());
    EXPECT_EQ(rec.lines.back(), "up 0");
}

TEST_F(TouchInputTest, SdlMouseScaleConvertsPointsToPixels) {
    rt.GetScreen().SetSize(1080, 1920);
    input->SetMouseScale(2.0f);
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 1u);
    // Scaling comes before the flip: 100 points become 200 pixels, then 1920 - 1 - 200 = 1719.
    EXPECT_EQ(input->Fingers()[0].position, glm::vec2(200, 1919 - 200));
}

// SDL can report one contact twice, as a touch and as a mouse event made from it, or the other way
// round. The two special ids mark those copies; accepting them would turn one contact into two
// fingers.
TEST_F(TouchInputTest, SdlIgnoresOtherButtonsAndSynthesisedDuplicates) {
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    input->FeedSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input->FeedSdlEvent(Touch(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(input->AnyFingerDown());
}

TEST_F(TouchInputTest, SdlTouchesAreSeparateFingersInScreenPixels) {
    rt.GetScreen().SetSize(500, 1000);
    input->FeedSdlEvent(Touch(SDL_FINGERDOWN, 3, 11, 0.2f, 0.25f));
    input->FeedSdlEvent(Touch(SDL_FINGERDOWN, 3, 12, 0.8f, 0.75f));
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 2u);
    EXPECT_EQ(input->Fingers()[0].source, PointerSource::Touch);
    EXPECT_FLOAT_EQ(input->Fingers()[0].position.x, 100.0f);
    // Fractions flip as (1 - y) * height, so 0.25 gives 0.75 * 1000 = 750. Unlike the mouse case,
    // no one-pixel offset is taken off.
    EXPECT_FLOAT_EQ(input->Fingers()[0].position.y, 750.0f);
    EXPECT_FLOAT_EQ(input->Fingers()[1].position.y, 250.0f);

    input->FeedSdlEvent(Touch(SDL_FINGERMOTION, 3, 12, 0.9f, 0.75f));
    input->FeedSdlEvent(Touch(SDL_FINGERUP, 3, 11, 0.2f, 0.25f));
    rt.Frame(1.0f / 60);
    ASSERT_EQ(input->Fingers().size(), 1u);
    EXPECT_EQ(input->Fingers()[0].index, 1);
    // (0.9 - 0.8) * 500 = 50, with a tolerance because the fractions are not exact in float.
    EXPECT_NEAR(input->Fingers()[0].screenDelta.x, 50.0f, 1e-3f);
}

TEST_F(TouchInputTest, SdlKeysMapBackAndDevelopmentKeysAndSkipRepeats) {
    struct Case {
        SDL_Keycode sym;
        InputKey key;
    };
    // Escape and the Android back key both map to Back, so each round must release its key before
    // the next begins, or the second press would count as already held.
    for (Case c : {Case{SDLK_ESCAPE, InputKey::Back}, Case{SDLK_AC_BACK, InputKey::Back},
                   Case{SDLK_a, InputKey::A}, Case{SDLK_b, InputKey::B}, Case{SDLK_w, InputKey::W},
                   Case{SDLK_s, InputKey::S}, Case{SDLK_r, InputKey::R}}) {
        input->FeedSdlEvent(Key(SDL_KEYDOWN, c.sym));
        rt.Frame(1.0f / 60);
        EXPECT_TRUE(input->GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        // The repeat arrives in the same frame as the release; if it counted as a press,
        // GetKeyDown would be true after this frame.
        input->FeedSdlEvent(Key(SDL_KEYDOWN, c.sym, 1)); // auto-repeat
        input->FeedSdlEvent(Key(SDL_KEYUP, c.sym));
        rt.Frame(1.0f / 60);
        EXPECT_FALSE(input->GetKeyDown(c.key));
        EXPECT_TRUE(input->GetKeyUp(c.key));
    }
    input->FeedSdlEvent(Key(SDL_KEYDOWN, SDLK_q)); // not a key the game reads
    rt.Frame(1.0f / 60);
    for (size_t k = 0; k < INPUT_KEY_COUNT; ++k)
        EXPECT_FALSE(input->GetKeyDown(static_cast<InputKey>(k)));
}

// Releases that happen while the window has no focus may not reach it, so losing focus must end
// what is held. The lift goes through the usual up callback, so listeners see a normal end of the
// touch.
TEST_F(TouchInputTest, FocusLossLiftsFingersAndReleasesKeys) {
    input->ScriptPointerDown(1, {10, 10});
    input->ScriptKeyDown(InputKey::W);
    rt.Frame(1.0f / 60);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->FeedSdlEvent(e);
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(input->AnyFingerDown());
    EXPECT_FALSE(input->GetKey(InputKey::W));
    EXPECT_EQ(rec.lines.back(), "up 0");
}

TEST_F(TouchInputTest, WindowSystemHandsItsEventsToTheService) {
    WindowSystem window(nullptr);
    window.AddListener(input);
    rt.GetScreen().SetSize(540, 960);
    // Events are handed in directly, so no real window or SDL queue is involved. The flipped y is
    // 960 - 1 - 480 = 479.
    window.HandleEvent(rt, MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
    window.HandleEvent(rt, Key(SDL_KEYDOWN, SDLK_ESCAPE));
    rt.Frame(1.0f / 60);
    ASSERT_TRUE(input->AnyFingerDown());
    EXPECT_EQ(input->Fingers()[0].position, glm::vec2(270, 479));
    EXPECT_TRUE(input->GetKeyDown(InputKey::Back));
    window.RemoveListener(input);
}

// --- Timed script -------------------------------------------------------------------------------

TEST_F(TouchInputTest, ScriptedDragPlaysAtItsFrames) {
    // Frames count from 1; the drag goes down in frame 3 and moves 60 px over 4 frames.
    input->Script().Drag(5, {100, 100}, {160, 100}, 3, 4);
    // Frames 1 and 2 pass with nothing due. The down comes in frame 3, the moves in frames 4 to 7
    // and the up in frame 8.
    rt.RunFrames(2);
    EXPECT_FALSE(input->AnyFingerDown());
    rt.Frame(1.0f / 60);
    ASSERT_TRUE(input->AnyFingerDown());
    EXPECT_EQ(input->Fingers()[0].position, glm::vec2(100, 100));
    float travelled = 0;
    for (int i = 0; i < 4; ++i) {
        rt.Frame(1.0f / 60);
        // 60 pixels over 4 moves is 15 per frame; the tolerance allows for rounding in the
        // interpolated positions.
        EXPECT_NEAR(input->Fingers()[0].screenDelta.x, 15.0f, 1e-4f);
        travelled += input->Fingers()[0].screenDelta.x;
    }
    EXPECT_NEAR(travelled, 60.0f, 1e-3f);
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(input->AnyFingerDown());
    EXPECT_EQ(input->Script().PendingCount(), 0u);
}

TEST_F(TouchInputTest, ScriptedEventsAtATimeWaitForThatMomentOfRealTime) {
    rt.GetTime().SetTimeScale(0.0f); // real time drives the script, not game time
    // Two frames of 0.25 s reach 0.5 exactly, as both are exact in binary, so the event is due in
    // the second frame and not the third.
    input->Script().AtTime(0.5, InputEvent::KeyDown(InputKey::Back));
    // R goes down in frame 2 and comes up in frame 3, one frame later.
    input->Script().KeyPress(InputKey::R, 2);
    rt.Frame(0.25f);
    EXPECT_FALSE(input->GetKey(InputKey::Back));
    rt.Frame(0.25f);
    EXPECT_TRUE(input->GetKeyDown(InputKey::Back));
    EXPECT_TRUE(input->GetKeyDown(InputKey::R));
    rt.Frame(0.25f);
    EXPECT_TRUE(input->GetKeyUp(InputKey::R));
}

TEST_F(TouchInputTest, ScriptKeepsQueueOrderAmongEventsDueTogether) {
    // Down and up of the same pointer due in one frame: applied in the order queued, so this is
    // a tap (down, up) and not an ignored up followed by a stuck finger.
    input->Script().AtTime(0.0, InputEvent::Down(1, {5, 5}));
    // Time 0.0 and frame 1 both fall due in the first frame, although one event is set by time and
    // the other by frame number.
    input->Script().AtFrame(1, InputEvent::Up(1));
    rt.Frame(1.0f / 60);
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"down 0", "up 0"}));
    EXPECT_FALSE(input->AnyFingerDown());
}

// Game code polls in Update and LateUpdate; what it reads must be this frame's input.
struct BackKeyWatcher : Component {
    // Must be set before the first frame runs, since both update methods use it unchecked.
    TouchInput* input = nullptr;
    int updatePresses = 0, latePresses = 0;
    void Update() override { updatePresses += input->GetKeyDown(InputKey::Back) ? 1 : 0; }
    void LateUpdate() override { latePresses += input->GetKeyDown(InputKey::Back) ? 1 : 0; }
};

TEST_F(TouchInputTest, PolledStateHoldsForTheWholeFrame) {
    auto* watcher = rt.GetWorld().CreateGameObject("screen")->AddComponent<BackKeyWatcher>();
    watcher->input = input;
    input->ScriptKeyDown(InputKey::Back);
    rt.Frame(1.0f / 60);
    input->ScriptKeyUp(InputKey::Back);
    rt.RunFrames(3);
    // Exactly one press in each method shows that input is applied before Update, that the down
    // state lasts through LateUpdate, and that it is gone in the following frames.
    EXPECT_EQ(watcher->updatePresses, 1);
    EXPECT_EQ(watcher->latePresses, 1);
}

} // namespace
