#pragma once
// Runs the timed sequences of every component and ends them with their owner.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class Time;

/// Keeps every started coroutine with its owning component. Resumes them once per frame after
/// Update (and after each physics step for WaitForFixedUpdate). A sequence whose owner is
/// destroyed or stops running is destroyed without being resumed again: at once when that
/// happens outside the sequence phase (so its locals go while their owner still exists), at the
/// end of the phase otherwise. A frame is never destroyed while it is executing. An exception
/// thrown by a sequence or by its WaitUntil condition is logged and ends that sequence only.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(Time& time) : _time(time) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Runs `coroutine` up to its first wait; it is kept only if it did not finish there.
    CoroutineHandle Start(Component& owner, Coroutine coroutine);
    void Stop(const CoroutineHandle& handle);
    void StopAll(const Component& owner);

    /// Resumes the sequences whose frame, real-time, game-time or condition waits are over.
    void RunFramePhase();
    /// Resumes the sequences waiting for the end of a physics step.
    void RunFixedPhase();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Coroutine::Handle root;
        const Component* owner;
        Ref<Component> ownerRef;
        std::shared_ptr<bool> alive;
        bool cancelled = false;
    };
    static Coroutine::Handle Leaf(Coroutine::Handle root);
    void Anchor(WaitState& w) const;
    bool IsDue(const WaitState& w, bool fixedPhase) const;
    /// Resumes one entry; returns false when the entry is finished and must be removed.
    bool Resume(Entry& e);
    void RunPhase(bool fixedPhase);
    void Sweep();

    Time& _time;
    std::vector<std::unique_ptr<Entry>> _entries;
    bool _walking = false;
    bool _sweeping = false;
    int _depth = 0; // nesting of frames being resumed right now
};

} // namespace engine
