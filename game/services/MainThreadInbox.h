#pragma once
// Brings the outside services' answers back to the main game thread: their threads post a
// job, the runtime runs it at the start of the next frame.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace game {

/// An engine system; `Find(rt)` adds it on first use. Jobs run in the order posted, at frame
/// begin, on the main thread with the runtime current, so they may use the game's static
/// entry points. A job posted after the runtime is gone is dropped with its queue.
///
/// A request that always answers once (a dependency check, a fetch) posts through Expect.
/// Headless runtimes live on a virtual clock, so there the frame after such a request waits
/// (real time, at most WAIT_LIMIT_SECONDS) for every expected answer: a headless run then
/// sees each answer at the same frame whatever the service's latency, and repeats exactly.
class MainThreadInbox : public engine::EngineSystem {
public:
    /// Posts a job from any thread; copies share one queue.
    using Poster = std::function<void(std::function<void()>)>;

    static constexpr double WAIT_LIMIT_SECONDS = 30.0;

    MainThreadInbox();
    static MainThreadInbox& Find(engine::Runtime& runtime);
    Poster GetPoster() const;
    /// A poster for one expected answer: its first post also ends the expectation.
    Poster Expect() const;
    /// How many expected answers have not arrived.
    int Outstanding() const;
    /// Runs every job posted so far (also those that jobs post, on the next call). Main thread.
    void Drain();
    void OnFrameBegin(engine::Runtime& runtime) override;

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::function<void()>> jobs;
        int outstanding = 0;
    };
    std::shared_ptr<Queue> _queue;
};

} // namespace game
