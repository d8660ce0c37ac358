#pragma once
// Moves the ad network's notifications onto the main game thread: any thread queues an
// action, the main thread runs the queue at the start of every frame.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace game {

/// An engine system of the runtime, added by Install (the ads manager does so when it is made),
/// so the queue is drained from the first frame on and cannot be forgotten. The lock is held
/// only to add or take one action, never while one runs; actions queued while the queue is
/// drained run in the same frame, in order. Draining also runs while the runtime is paused
/// (in the background), as the network keeps reporting then.
class ThreadDispatcher : public engine::EngineSystem {
public:
    using Action = std::function<void()>;
    /// Queues from any thread into one dispatcher's queue; copies share it. Safe to keep after
    /// the runtime is gone (its actions are then dropped).
    using Poster = std::function<void(Action)>;

    ThreadDispatcher();
    /// The runtime's dispatcher, added on first use.
    static ThreadDispatcher& Install(engine::Runtime& runtime);
    /// Main thread: queues on the current runtime's dispatcher. A null action throws
    /// std::invalid_argument naming "action".
    static void ExecuteOnMainThread(Action action);

    Poster GetPoster() const;
    /// Runs every queued action (and those they queue). Main thread.
    void Drain();
    void OnFrameBegin(engine::Runtime& runtime) override;
    void OnPausedFrame(engine::Runtime& runtime) override;

private:
    struct Queue {
        std::mutex mutex;
        std::deque<Action> actions;
    };
    std::shared_ptr<Queue> _queue;
};

} // namespace game
