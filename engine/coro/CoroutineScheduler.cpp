/*
 * Runs coroutines owned by components and resumes each one when its wait is over. Start runs a
 * coroutine at once up to its first wait; after that the frame phase and the fixed phase walk the
 * entries, test the innermost wait and resume those that are due. Stopping, finishing or losing
 * the owner only marks an entry cancelled and clears its shared alive flag. Sweep destroys the
 * frames later, and must wait until no coroutine is executing, since a running one may stop itself
 * or start others.
 */
#include "engine/coro/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
void ReportError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        Log::Exception(std::string("Timed sequence failed: ") + ex.what());
    } catch (...) {
        Log::Exception("Timed sequence failed with an unknown error");
    }
}
} // namespace

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : _entries)
        if (e->root)
            e->root.destroy();
}

Coroutine::Handle CoroutineScheduler::Leaf(Coroutine::Handle root) {
    Coroutine::Handle h = root;
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

// Fixes the start of a wait once: a 2 second game wait anchored at game time 10 gets deadline 12,
// and a repeated call cannot push it back.
void CoroutineScheduler::Anchor(WaitState& w) const {
    if (w.anchored)
        return;
    w.anchored = true;
    if (w.kind == WaitState::GameSeconds)
        w.deadline = _time.GameTime() + w.seconds;
    else if (w.kind == WaitState::RealSeconds)
        w.deadline = _time.UnscaledTime() + w.seconds;
    w.frame = _time.FrameCount();
    w.fixedStep = _time.FixedStepCount();
}

bool CoroutineScheduler::IsDue(const WaitState& w, bool fixedPhase) const {
    // Fixed-step waits are due only in the fixed phase and all others only in the frame phase, so
    // neither phase resumes the other's waits.
    if (fixedPhase)
        return w.kind == WaitState::NextFixedStep && _time.FixedStepCount() > w.fixedStep;
    switch (w.kind) {
    case WaitState::GameSeconds:
        return _time.GameTime() >= w.deadline;
    case WaitState::RealSeconds:
        return _time.UnscaledTime() >= w.deadline;
    case WaitState::Until:
        return !w.condition || w.condition();
    case WaitState::None:
    case WaitState::NextFrame:
        // Strictly later, so a wait anchored in frame 7 is not due before frame 8.
        return _time.FrameCount() > w.frame;
    case WaitState::NextFixedStep:
    case WaitState::Child:
        return false;
    }
    return false;
}

bool CoroutineScheduler::Resume(Entry& e) {
    ++_depth;
    Leaf(e.root).resume();
    --_depth;
    if (e.root.done()) {
        if (e.root.promise().error)
            ReportError(e.root.promise().error);
        return false;
    }
    Anchor(Leaf(e.root).promise().wait);
    return true;
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h)
        return {};
    auto entry = std::make_unique<Entry>();
    entry->root = h;
    entry->owner = &owner;
    entry->ownerRef = Ref<Component>(&owner);
    entry->alive = std::make_shared<bool>(true);
    CoroutineHandle handle(entry->alive);
    // The entry lives on the heap, so this reference survives when the resumed code starts more
    // coroutines and the vector grows.
    Entry& e = *entry;
    _entries.push_back(std::move(entry));
    if (!Resume(e)) {
        e.cancelled = true;
        *e.alive = false;
    }
    if (!_walking && _depth == 0)
        Sweep();
    return handle;
}

void CoroutineScheduler::Stop(const CoroutineHandle& handle) {
    if (!handle._alive)
        return;
    for (auto& e : _entries)
        if (e->alive == handle._alive) {
            e->cancelled = true;
            *e->alive = false;
        }
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (auto& e : _entries)
        if (e->owner == &owner) {
            e->cancelled = true;
            *e->alive = false;
        }
}

void CoroutineScheduler::RunPhase(bool fixedPhase) {
    _walking = true;
    // Entries started during the walk are appended past n; they have already run to their first
    // wait in Start and are next looked at in a later phase.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.cancelled)
            continue;
        Component* owner = e.ownerRef.Get();
        if (owner == nullptr || !owner->IsActiveAndEnabled()) {
            e.cancelled = true;
            *e.alive = false;
            continue;
        }
        if (!IsDue(Leaf(e.root).promise().wait, fixedPhase))
            continue;
        if (!Resume(e)) {
            e.cancelled = true;
            *e.alive = false;
        }
    }
    _walking = false;
    Sweep();
}

void CoroutineScheduler::RunFramePhase() {
    RunPhase(false);
}
void CoroutineScheduler::RunFixedPhase() {
    RunPhase(true);
}

void CoroutineScheduler::Sweep() {
    if (_depth > 0)
        return; // a frame is executing; it is swept at the end of the phase
    // A partition keeps the cancelled entries intact behind the live ones; remove_if would leave
    // moved-from pointers there, and their frames could not be destroyed.
    auto it = std::stable_partition(_entries.begin(), _entries.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->cancelled; });
    for (auto d = it; d != _entries.end(); ++d)
        (*d)->root.destroy();
    _entries.erase(it, _entries.end());
}

} // namespace engine
