#pragma once
// One piece of work that runs beside the caller's own, on a TBB worker.

#include <functional>
#include <memory>
#include <utility>

#include <oneapi/tbb/task_group.h>

#include "engine/jobs/ParallelFor.h"

namespace engine {

/// Start hands `fn` to a worker thread and returns at once; Wait returns when it has finished.
/// While the process may use only one thread (WorkerThreadLimit, or a one-core machine), Start
/// runs `fn` to the end before it returns, so a capped run pays nothing for the machinery.
/// What the caller wrote before Start is visible to `fn`, and what `fn` wrote is visible to the
/// caller after Wait; in between, the two must not touch the same state. One job at a time;
/// the destructor waits for a job still running. An exception thrown by `fn` reaches the
/// caller from Wait (or from Start when it ran inline).
class BackgroundJob {
public:
    BackgroundJob();
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    template <class Fn>
    void Start(Fn&& fn);
    void Wait();
    bool Running() const { return _running; }

private:
    void Launch(std::function<void()> work);

    std::unique_ptr<oneapi::tbb::task_group> _group;
    bool _running = false;
    char _started = 0, _finished = 0; // only their addresses are used, as sanitizer tokens
};

template <class Fn>
void BackgroundJob::Start(Fn&& fn) {
    Wait();
    if (ParallelismLimit() <= 1) {
        fn();
        return;
    }
    Launch(std::function<void()>(std::forward<Fn>(fn)));
}

} // namespace engine
