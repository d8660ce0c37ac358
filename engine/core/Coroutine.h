#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// What a suspended coroutine is waiting for.
struct WaitState {
    enum Kind { None, GameSeconds, RealSeconds, NextFrame, NextFixedStep, Until, Child } kind = None;
    double seconds = 0.0;            // GameSeconds / RealSeconds, relative until anchored
    double deadline = 0.0;           // absolute, set by the scheduler when the wait begins
    long long frame = 0;             // NextFrame: resume in a later frame than this one
    long long fixedStep = 0;         // NextFixedStep: resume after a later step than this one
    bool anchored = false;           // deadline / frame / step filled in by the scheduler
    std::function<bool()> condition; // Until
};

/// The coroutine type of every timed sequence. Start one with Component::StartCoroutine or
/// await one inside another (`co_await Other();` runs it to completion first). Move-only; the
/// object owns the frame until the scheduler takes it.
class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;        // awaited sub-sequence, if any
        std::coroutine_handle<promise_type> continuation; // parent to resume when done
        bool done = false;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.continuation) {
                    p.continuation.promise().child = {};
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : _handle(h) {}
    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (_handle)
            _handle.destroy();
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a sub-sequence: start it now; the parent resumes when it has finished.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        _handle.promise().continuation = parent;
        parent.promise().child = _handle;
        parent.promise().wait = WaitState{};
        parent.promise().wait.kind = WaitState::Child;
        return _handle;
    }
    void await_resume() {
        if (_handle && _handle.promise().error)
            std::rethrow_exception(_handle.promise().error);
    }

private:
    Handle _handle;
};

/// Base of the wait awaitables: records the wait in the awaiting coroutine's promise.
template <class Derived>
struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept { static_cast<Derived*>(this)->Fill(h.promise().wait); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled: never ends while the time scale is 0).
struct WaitForSeconds : WaitAwaitable<WaitForSeconds> {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void Fill(WaitState& w) const {
        w = WaitState{};
        w.kind = WaitState::GameSeconds;
        w.seconds = seconds;
    }
};
/// Waits `seconds` of real time, ignoring the time scale.
struct WaitForSecondsRealtime : WaitAwaitable<WaitForSecondsRealtime> {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void Fill(WaitState& w) const {
        w = WaitState{};
        w.kind = WaitState::RealSeconds;
        w.seconds = seconds;
    }
};
/// Resumes in the next frame's timed-sequence phase.
struct NextFrame : WaitAwaitable<NextFrame> {
    void Fill(WaitState& w) const {
        w = WaitState{};
        w.kind = WaitState::NextFrame;
    }
};
/// Resumes right after the next physics step.
struct WaitForFixedUpdate : WaitAwaitable<WaitForFixedUpdate> {
    void Fill(WaitState& w) const {
        w = WaitState{};
        w.kind = WaitState::NextFixedStep;
    }
};
/// Resumes in the first timed-sequence phase in which `condition()` is true.
struct WaitUntil : WaitAwaitable<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void Fill(WaitState& w) const {
        w = WaitState{};
        w.kind = WaitState::Until;
        w.condition = condition;
    }
};

/// Identifies a started coroutine so that it can be stopped; reads as finished afterwards.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<bool> alive) : _alive(std::move(alive)) {}
    bool Running() const { return _alive && *_alive; }

private:
    friend class CoroutineScheduler;
    std::shared_ptr<bool> _alive;
};

} // namespace engine
