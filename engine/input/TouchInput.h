#pragma once
// The touch input service: turns mouse, touch and scripted events into fingers and key presses.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Finger.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputKey.h"
#include "engine/input/InputScript.h"
#include "engine/platform/ISdlEventListener.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class IPointerOverUi;
class Screen;

/// Join the frame with `rt.AddSystem(std::make_unique<TouchInput>())`; in window mode add it
/// after the WindowSystem and register it there (`AddListener`), so that the events the window
/// polls at a frame begin are applied in the same frame. Sources only queue events; everything
/// is applied at the frame begin (the frame's input phase), so the state seen by Update and
/// LateUpdate is fixed for the whole frame.
///
/// Each frame begin, in this order: fingers that lifted last frame are forgotten, queued events
/// are applied in arrival order (scripted events due this frame first), every down finger's
/// "over UI" flag is refreshed, then listeners run: finger down (fingers new this frame),
/// finger update (every finger still down, with its screen delta since the last frame), finger
/// up (fingers lifted this frame), key down.
///
/// The left mouse button acts as a finger (it takes the lowest free finger index, so finger 0
/// when alone); touches synthesised from the mouse and mouse events synthesised from touches
/// are dropped so one contact is never two fingers. Main thread only.
class TouchInput : public EngineSystem, public ISdlEventListener {
public:
    using FingerListener = std::function<void(const Finger&)>;
    using KeyListener = std::function<void(InputKey)>;

    TouchInput();
    ~TouchInput() override;

    // --- Listeners (ids for RemoveListener; removing during a callback is safe) -----------
    int AddFingerDownListener(FingerListener fn);
    int AddFingerUpdateListener(FingerListener fn);
    int AddFingerUpListener(FingerListener fn);
    int AddKeyDownListener(KeyListener fn);
    void RemoveListener(int id);

    // --- Polled state of the current frame ----------------------------------------------
    /// Fingers down now, in the order they went down.
    const std::vector<Finger>& Fingers() const { return _fingers; }
    /// Fingers that lifted during this frame's input phase, with their last position.
    const std::vector<Finger>& FingersUpThisFrame() const { return _ended; }
    /// The down finger with this index, or null.
    const Finger* FindFinger(int index) const;
    bool AnyFingerDown() const { return !_fingers.empty(); }
    /// Held now.
    bool GetKey(InputKey key) const { return _held[Slot(key)]; }
    /// Went down in this frame (auto-repeat does not count).
    bool GetKeyDown(InputKey key) const { return _down[Slot(key)]; }
    /// Went up in this frame.
    bool GetKeyUp(InputKey key) const { return _up[Slot(key)]; }
    /// Mouse wheel notches turned during this frame's input phase (positive away from the user).
    float ScrollDelta() const { return _scroll; }

    // --- Over the user interface ----------------------------------------------------------
    /// The UI event system registers itself here and must clear it (nullptr) before it goes;
    /// the service does not own it. Without one nothing is over UI.
    void SetPointerOverUi(IPointerOverUi* ui) { _overUi = ui; }
    IPointerOverUi* PointerOverUi() const { return _overUi; }
    /// Asks the registered UI; false without one.
    bool IsPointerOverUi(glm::vec2 pixel) const;

    // --- Sources ------------------------------------------------------------------------
    /// The window calls this for every event it polls; the service never polls SDL itself.
    /// Handles mouse buttons, motion and wheel, SDL_FINGER* touches, key down / up (Escape and
    /// Android back as the back key; A, B, W, S, R) and focus loss (lifts everything).
    void FeedSdlEvent(const SDL_Event& event) override;
    /// Screen pixels per mouse unit, used when the event's window cannot be asked (events fed
    /// by hand). For a live window the ratio of its drawable size to its size is used, so
    /// high-density displays need no setting. Default 1.
    void SetMouseScale(float pixelsPerPoint) { _mouseScale = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f; }

    /// Direct script source: applied at the next frame begin. Pixels, origin bottom-left.
    void ScriptPointerDown(int64_t pointerId, glm::vec2 pixel);
    void ScriptPointerMove(int64_t pointerId, glm::vec2 pixel);
    void ScriptPointerUp(int64_t pointerId);
    void ScriptKeyDown(InputKey key);
    void ScriptKeyUp(InputKey key);
    void ScriptScroll(float notches) { Push(InputEvent::Scroll(notches)); }
    /// Queues any event for the next frame begin.
    void Push(const InputEvent& event) { _queue.push_back(event); }
    /// Timed script source: events due at a frame or a moment.
    InputScript& Script() { return _script; }

    // --- EngineSystem ---------------------------------------------------------------------
    void OnFrameBegin(Runtime& runtime) override;

private:
    template <class Fn>
    struct Listener {
        int id;
        Fn fn;
    };

    static size_t Slot(InputKey key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& event, const Screen& screen, double now);
    glm::vec2 ToPixels(const InputEvent& event, const Screen& screen) const;
    glm::vec2 MouseScale(uint32_t windowId) const;
    Finger* FindPointer(PointerSource source, int64_t device, int64_t pointerId);
    int LowestFreeIndex() const;
    void Lift(size_t fingerSlot);
    void Dispatch();
    template <class L, class Arg>
    void Call(std::deque<L>& list, const Arg& arg, const char* what);
    void CompactListeners();

    IPointerOverUi* _overUi = nullptr;
    float _mouseScale = 1.0f;
    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _applying;
    InputScript _script;

    std::vector<Finger> _fingers;
    std::vector<Finger> _ended;
    std::array<bool, INPUT_KEY_COUNT> _held{};
    std::array<bool, INPUT_KEY_COUNT> _down{};
    std::array<bool, INPUT_KEY_COUNT> _up{};
    std::vector<InputKey> _downOrder; // keys that went down this frame, in order
    float _scroll = 0.0f;

    // Deques: a listener added while another runs must not move the running one.
    std::deque<Listener<FingerListener>> _onDown, _onUpdate, _onUp;
    std::deque<Listener<KeyListener>> _onKey;
    int _nextListenerId = 1;
    int _dispatchDepth = 0;
    bool _listenersRemoved = false;
};

} // namespace engine
