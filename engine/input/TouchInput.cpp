/*
 * Collects SDL and scripted input in a queue and turns it into fingers, key flags and a scroll sum
 * once a frame. FeedSdlEvent and the Script calls only append to `_queue`; OnFrameBegin drains it
 * through Apply, which edits `_fingers`, `_ended` and the key arrays, and Dispatch then reports
 * the result to listeners. Positions stay in their source's space until Apply converts them,
 * because the screen is only at hand there. Listener removal is deferred while Dispatch runs, so
 * the lists never shrink under a walk.
 */
#include "engine/input/TouchInput.h"

#include <algorithm>
#include <exception>
#include <string>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_video.h>

#include "engine/core/Screen.h"
#include "engine/input/IPointerOverUi.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Writes `key` only when it returns true; FeedSdlEvent drops the event otherwise, so an unmapped
// key never reaches the queue.
bool MapSdlKey(SDL_Keycode sym, InputKey& key) {
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = InputKey::Back;
        return true;
    case SDLK_a:
        key = InputKey::A;
        return true;
    case SDLK_b:
        key = InputKey::B;
        return true;
    case SDLK_w:
        key = InputKey::W;
        return true;
    case SDLK_s:
        key = InputKey::S;
        return true;
    case SDLK_r:
        key = InputKey::R;
        return true;
    default:
        return false;
    }
}
} // namespace

TouchInput::TouchInput() = default;
TouchInput::~TouchInput() = default;

// --- Listeners ---------------------------------------------------------------------------

int TouchInput::AddFingerDownListener(FingerListener fn) {
    // The four lists share one id counter that starts at 1, so an id is unique across them and 0
    // stays free to mark a removed entry.
    _onDown.push_back({_nextListenerId, std::move(fn)});
    return _nextListenerId++;
}
int TouchInput::AddFingerUpdateListener(FingerListener fn) {
    _onUpdate.push_back({_nextListenerId, std::move(fn)});
    return _nextListenerId++;
}
int TouchInput::AddFingerUpListener(FingerListener fn) {
    _onUp.push_back({_nextListenerId, std::move(fn)});
    return _nextListenerId++;
}
int TouchInput::AddKeyDownListener(KeyListener fn) {
    _onKey.push_back({_nextListenerId, std::move(fn)});
    return _nextListenerId++;
}

void TouchInput::RemoveListener(int id) {
    // Without this check, id 0 would match entries that are already marked as removed.
    if (id <= 0)
        return;
    // Only marked here: the function may be running right now, and a walk's indices must stay
    // valid. Marked entries are dropped once no dispatch is under way.
    auto mark = [this, id](auto& list) {
        for (auto& l : list)
            if (l.id == id) {
                l.id = 0;
                _listenersRemoved = true;
            }
    };
    // The caller passes no listener type, so every list is searched; since ids are unique, at most
    // one entry matches.
    mark(_onDown);
    mark(_onUpdate);
    mark(_onUp);
    mark(_onKey);
    if (_dispatchDepth == 0)
        CompactListeners();
}

// Erasing destroys the stored functions and shifts indices, so this must run only while no Call is
// on the stack: RemoveListener checks the depth first, and Dispatch calls it after its last walk.
void TouchInput::CompactListeners() {
    if (!_listenersRemoved)
        return;
    auto removed = [](const auto& l) { return l.id == 0; };
    std::erase_if(_onDown, removed);
    std::erase_if(_onUpdate, removed);
    std::erase_if(_onUp, removed);
    std::erase_if(_onKey, removed);
    _listenersRemoved = false;
}

template <class L, class Arg>
void TouchInput::Call(std::deque<L>& list, const Arg& arg, const char* what) {
    const size_t n = list.size(); // listeners added during the walk hear from the next event
    for (size_t i = 0; i < n; ++i) {
        // The id is read again at each step, so a listener removed by an earlier one in the same
        // walk is no longer called.
        if (list[i].id == 0 || !list[i].fn)
            continue; // removed, or an empty function
        // Exceptions stop here so the remaining listeners still run and Dispatch always reaches
        // the line that lowers `_dispatchDepth`; otherwise removed entries would never be
        // compacted again.
        try {
            list[i].fn(arg);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("TouchInput: ") + what + " listener failed: " + ex.what());
        } catch (...) {
            Log::Exception(std::string("TouchInput: ") + what + " listener failed");
        }
    }
}

// --- Polled state -------------------------------------------------------------------------

const Finger* TouchInput::FindFinger(int index) const {
    for (const Finger& f : _fingers)
        if (f.index == index)
            return &f;
    return nullptr;
}

bool TouchInput::IsPointerOverUi(glm::vec2 pixel) const {
    return _overUi != nullptr && _overUi->IsPointerOverUi(pixel);
}

// --- Sources ------------------------------------------------------------------------------

void TouchInput::FeedSdlEvent(const SDL_Event& event) {
    InputEvent e;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return; // touches arrive as SDL_FINGER* events of their own
        e.kind =
            event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        e.source = PointerSource::Mouse;
        e.space = InputEvent::Space::WindowTopLeft;
        // Scaled now rather than in Apply, since the event names its window only here. Device and
        // pointer id keep their defaults, so all mouse events address the same finger.
        e.point = glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                  MouseScale(event.button.windowID);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0)
            return; // hovering is not a finger
        e.kind = InputEvent::Kind::PointerMove;
        e.source = PointerSource::Mouse;
        e.space = InputEvent::Space::WindowTopLeft;
        e.point = glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) *
                  MouseScale(event.motion.windowID);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return; // the mouse already is a finger
        e.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                 : event.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                              : InputEvent::Kind::PointerMove;
        e.source = PointerSource::Touch;
        e.space = InputEvent::Space::Normalized;
        e.device = event.tfinger.touchId;
        e.pointerId = event.tfinger.fingerId;
        e.point = {event.tfinger.x, event.tfinger.y};
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped before mapping; MapSdlKey fills `e.key` as a side effect of the
        // test.
        if (event.key.repeat != 0 || !MapSdlKey(event.key.keysym.sym, e.key))
            return;
        e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // SDL negates the wheel value when the direction is flipped, so it is turned back: a
        // flipped y of -2 is queued as +2.
        e = InputEvent::Scroll((event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) *
                               static_cast<float>(event.wheel.y));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
            return;
        e = InputEvent::ReleaseAll(); // the lift would never reach us
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        e = InputEvent::ReleaseAll();
        break;
    default:
        return;
    }
    // Only events that passed a case above get here; the ignored ones returned early.
    _queue.push_back(e);
}

// Gives drawable pixels per window point for each axis: a 540x960 window with a 1080x1920 drawable
// yields (2, 2), so a click at x = 100 becomes pixel 200. Falls back to `_mouseScale` when the
// window is unknown or any size is not positive, which also avoids dividing by zero.
glm::vec2 TouchInput::MouseScale(uint32_t windowId) const {
    // Mouse positions are in window points; the screen is the drawable in pixels.
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (window == nullptr)
        return glm::vec2(_mouseScale);
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0)
        SDL_GL_GetDrawableSize(window, &pw, &ph);
    else
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0)
        return glm::vec2(_mouseScale);
    return {static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh)};
}

void TouchInput::ScriptPointerDown(int64_t pointerId, glm::vec2 pixel) {
    _queue.push_back(InputEvent::Down(pointerId, pixel));
}
void TouchInput::ScriptPointerMove(int64_t pointerId, glm::vec2 pixel) {
    _queue.push_back(InputEvent::Move(pointerId, pixel));
}
void TouchInput::ScriptPointerUp(int64_t pointerId) {
    _queue.push_back(InputEvent::Up(pointerId));
}
void TouchInput::ScriptKeyDown(InputKey key) {
    _queue.push_back(InputEvent::KeyDown(key));
}
void TouchInput::ScriptKeyUp(InputKey key) {
    _queue.push_back(InputEvent::KeyUp(key));
}

// --- The frame -----------------------------------------------------------------------------

glm::vec2 TouchInput::ToPixels(const InputEvent& event, const Screen& screen) const {
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    switch (event.space) {
    case InputEvent::Space::Pixels:
        return event.point;
    case InputEvent::Space::WindowTopLeft:
        // SDL counts rows from the top; pixel row 0 there is row h - 1 here.
        return {event.point.x, h - 1.0f - event.point.y};
    case InputEvent::Space::Normalized:
        // Normalized y grows downwards, so it is flipped: (0.25, 0.25) on a 540x960 screen becomes
        // (135, 720).
        return {event.point.x * w, (1.0f - event.point.y) * h};
    }
    return event.point;
}

// A pointer is identified by all three values together, because two touch devices may reuse the
// same finger id.
Finger* TouchInput::FindPointer(PointerSource source, int64_t device, int64_t pointerId) {
    for (Finger& f : _fingers)
        if (f.source == source && f.device == device && f.pointerId == pointerId)
            return &f;
    return nullptr;
}

// Ends because `_fingers` is finite. With indices 0 and 2 down it returns 1. Lifted fingers are
// not counted, so an index freed earlier in the same frame can be given out again at once.
int TouchInput::LowestFreeIndex() const {
    for (int index = 0;; ++index)
        if (FindFinger(index) == nullptr)
            return index;
}

// The finger is copied before the erase, which invalidates its slot and moves later fingers down
// by one while keeping their order. `wentDownThisFrame` travels with the copy; Dispatch needs it
// to report a tap that began and ended in one frame.
void TouchInput::Lift(size_t fingerSlot) {
    Finger f = _fingers[fingerSlot];
    f.screenDelta = f.position - f.lastPosition;
    f.wentUpThisFrame = true;
    _ended.push_back(f);
    _fingers.erase(_fingers.begin() + static_cast<std::ptrdiff_t>(fingerSlot));
}

// Changes state for one event and calls no listeners. Moves and ups for a pointer that is not down
// are ignored.
void TouchInput::Apply(const InputEvent& e, const Screen& screen, double now) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
    case Kind::PointerDown: {
        glm::vec2 p = ToPixels(e, screen);
        if (Finger* f = FindPointer(e.source, e.device, e.pointerId)) {
            f->position = p; // a second down without an up: the pointer moved
            return;
        }
        Finger f;
        f.index = LowestFreeIndex();
        f.source = e.source;
        f.device = e.device;
        f.pointerId = e.pointerId;
        f.position = f.startPosition = f.lastPosition = p;
        f.downTime = now;
        // `startedOverUi` keeps this answer for the whole touch, while OnFrameBegin refreshes
        // `isOverUi` each frame.
        f.startedOverUi = f.isOverUi = IsPointerOverUi(p);
        f.wentDownThisFrame = true;
        _fingers.push_back(f);
        return;
    }
    case Kind::PointerMove:
        if (Finger* f = FindPointer(e.source, e.device, e.pointerId))
            f->position = ToPixels(e, screen);
        return;
    case Kind::PointerUp:
        for (size_t i = 0; i < _fingers.size(); ++i)
            if (_fingers[i].source == e.source && _fingers[i].device == e.device &&
                _fingers[i].pointerId == e.pointerId) {
                // The up event's own point is not read; the finger ends at its last known
                // position. Lift erases from `_fingers`, so the loop must stop here.
                Lift(i);
                return;
            }
        return;
    case Kind::KeyDown:
        // A down for a key already held is ignored. A press and release within one frame leaves
        // `_held` false but both `_down` and `_up` true, so polling code still sees the tap.
        if (!_held[Slot(e.key)]) {
            _held[Slot(e.key)] = true;
            _down[Slot(e.key)] = true;
            _downOrder.push_back(e.key);
        }
        return;
    case Kind::KeyUp:
        if (_held[Slot(e.key)]) {
            _held[Slot(e.key)] = false;
            _up[Slot(e.key)] = true;
        }
        return;
    case Kind::Scroll:
        // Adds up, so notches of 1, 1 and -1 in one frame give 1.
        _scroll += e.point.y;
        return;
    case Kind::ReleaseAll:
        // Each Lift removes the front finger, so the loop ends and `_ended` keeps the order in
        // which they went down.
        while (!_fingers.empty())
            Lift(0);
        for (size_t k = 0; k < INPUT_KEY_COUNT; ++k)
            if (_held[k]) {
                _held[k] = false;
                _up[k] = true;
            }
        return;
    }
}

void TouchInput::OnFrameBegin(Runtime& runtime) {
    // Last frame's state becomes history.
    _ended.clear();
    _down.fill(false);
    _up.fill(false);
    _downOrder.clear();
    _scroll = 0.0f;
    // Must run before events are applied, so that the delta spans the whole frame: a finger at x =
    // 100 that moves to 104 and then 110 reports 10, not 6.
    for (Finger& f : _fingers) {
        f.lastPosition = f.position;
        f.wentDownThisFrame = false;
    }

    // Events in arrival order: scripted ones due now, then the pushed ones. Swapping the queue
    // out first lets a listener queue events for the next frame.
    const Time& time = runtime.GetTime();
    _applying.clear();
    _script.TakeDue(time.FrameCount(), time.UnscaledTime(), _applying);
    _applying.insert(_applying.end(), _queue.begin(), _queue.end());
    _queue.clear();
    const Screen& screen = runtime.GetScreen();
    for (const InputEvent& e : _applying)
        Apply(e, screen, time.UnscaledTime());

    // Runs after all events, so several moves cost one UI query per finger. Fingers in `_ended`
    // are skipped; Lift already set their delta.
    for (Finger& f : _fingers) {
        f.screenDelta = f.position - f.lastPosition;
        f.isOverUi = IsPointerOverUi(f.position);
    }
    Dispatch();
}

// Walks the live finger vectors, which stay unchanged because events pushed by listeners wait in
// `_queue`. A listener must not call OnFrameBegin, which would clear them mid-walk.
void TouchInput::Dispatch() {
    ++_dispatchDepth;
    // A tap that went down and up within one frame is reported down, then up.
    for (const Finger& f : _ended)
        if (f.wentDownThisFrame)
            Call(_onDown, f, "finger down");
    for (const Finger& f : _fingers)
        if (f.wentDownThisFrame)
            Call(_onDown, f, "finger down");
    for (const Finger& f : _fingers)
        Call(_onUpdate, f, "finger update");
    for (const Finger& f : _ended)
        Call(_onUp, f, "finger up");
    // `_downOrder` exists because the `_down` flags cannot tell which key came first.
    for (InputKey key : _downOrder)
        Call(_onKey, key, "key down");
    --_dispatchDepth;
    CompactListeners();
}

} // namespace engine
