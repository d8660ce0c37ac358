/*
 * Owns the frames of started sequences and resumes those whose wait is over. Start runs a sequence
 * to its first wait and keeps it in _entries; RunFramePhase and RunFixedPhase then test the
 * innermost frame of each entry and resume it when due. Ending a sequence marks its entry
 * cancelled and clears the shared alive flag; Sweep destroys the frame once no walk is in progress
 * and no sequence is executing.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Rethrowing is how the exception's type, and with it the message, is recovered from an
// exception_ptr.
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
    _sweeping = true; // a local's destructor that stops a sequence must not sweep this list
    // Moved to a local so that a destructor calling Stop or StopAll walks an empty member list,
    // not the one being destroyed.
    std::vector<std::unique_ptr<Entry>> entries = std::move(_entries);
    _entries.clear();
    for (auto& e : entries)
        if (e->root)
            e->root.destroy();
}

// Follows the child links to the innermost frame, the one whose wait counts: if A awaits B and B
// awaits a timer, this returns B.
Coroutine::Handle CoroutineScheduler::Leaf(Coroutine::Handle root) {
    Coroutine::Handle h = root;
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

void CoroutineScheduler::Anchor(WaitState& w) const {
    if (w.anchored)
        return;
    // Fixes the wait's starting point once: 2 seconds begun at game time 5 are due at 7, and a
    // NextFrame wait begun in frame 10 is due from frame 11.
    w.anchored = true;
    if (w.kind == WaitState::GameSeconds)
        w.deadline = _time.GameTime() + w.seconds;
    else if (w.kind == WaitState::RealSeconds)
        w.deadline = _time.UnscaledTime() + w.seconds;
    w.frame = _time.FrameCount();
    w.fixedStep = _time.FixedStepCount();
}

bool CoroutineScheduler::IsDue(const WaitState& w, bool fixedPhase) const {
    if (fixedPhase)
        return w.kind == WaitState::NextFixedStep && _time.FixedStepCount() > w.fixedStep;
    switch (w.kind) {
    case WaitState::GameSeconds:
        return _time.GameTime() >= w.deadline;
    case WaitState::RealSeconds:
        return _time.UnscaledTime() >= w.deadline;
    case WaitState::Until:
        return !w.condition || w.condition();
    // A suspension that recorded no wait counts as NextFrame.
    case WaitState::None:
    case WaitState::NextFrame:
        return _time.FrameCount() > w.frame;
    case WaitState::NextFixedStep:
    case WaitState::Child:
        return false;
    }
    return false;
}

bool CoroutineScheduler::Resume(Entry& e) {
    ++_depth;
    // A finishing child passes control to its parent inside this same call, so the leaf may differ
    // afterwards and is looked up again before anchoring.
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
    // The entry lives on the heap, so this reference stays valid if the sequence starts others and
    // _entries reallocates. It is listed before its first run so that Stop and StopAll can already
    // find it.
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
    if (!handle._alive || !*handle._alive)
        return;
    for (auto& e : _entries)
        if (e->alive == handle._alive) {
            e->cancelled = true;
            *e->alive = false;
        }
    // Outside any walk the frames go at once, while everything their locals refer to is alive.
    if (!_walking)
        Sweep();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    bool any = false;
    // Compares the raw pointer because ownerRef reads null once the owner is destroyed.
    for (auto& e : _entries)
        if (e->owner == &owner && !e->cancelled) {
            e->cancelled = true;
            *e->alive = false;
            any = true;
        }
    if (any && !_walking)
        Sweep();
}

void CoroutineScheduler::RunPhase(bool fixedPhase) {
    _walking = true;
    // Sequences started during the walk are appended past n and wait for a later phase. Start,
    // Stop and StopAll hold back Sweep while _walking is set, so indexes stay put.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.cancelled)
            continue;
        Component* owner = e.ownerRef.Get();
        // An owner that stops running ends the sequence for good; enabling it again does not
        // resume it.
        if (owner == nullptr || !owner->IsActiveAndEnabled()) {
            e.cancelled = true;
            *e.alive = false;
            continue;
        }
        bool due = false;
        try {
            due = IsDue(Leaf(e.root).promise().wait, fixedPhase);
        } catch (...) {
            // A throwing WaitUntil condition ends its sequence like a throw inside it would.
            ReportError(std::current_exception());
            e.cancelled = true;
            *e.alive = false;
            continue;
        }
        if (!due)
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
    if (_depth > 0 || _sweeping)
        return; // a frame is executing or being destroyed; swept when that is over
    _sweeping = true;
    // The ended entries leave the list before their frames are destroyed: a local's destructor
    // may start or stop sequences, which must not meet a list being rearranged.
    while (true) {
        // Repeated until nothing is cancelled, since destroying one batch may cancel more. The
        // stable partition keeps the survivors in start order.
        auto it = std::stable_partition(_entries.begin(), _entries.end(),
                                        [](const std::unique_ptr<Entry>& e) { return !e->cancelled; });
        if (it == _entries.end())
            break;
        std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(it),
                                                 std::make_move_iterator(_entries.end()));
        _entries.erase(it, _entries.end());
        // A child awaited as `co_await Other()` is owned by a temporary in its parent's frame, so
        // destroying the root frees it too.
        for (auto& d : dead)
            d->root.destroy();
    }
    _sweeping = false;
}

} // namespace engine
