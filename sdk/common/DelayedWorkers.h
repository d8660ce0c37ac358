#pragma once
// Runs jobs on threads of their own after a delay, as the outside services answer: later, on
// one of their threads. Destroying the owner stops the waits and joins every thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

/// Each Run starts one thread that waits `delaySeconds` of real time (at most
/// MAX_DELAY_SECONDS), then runs `job` unless
/// Stop came first. Stop (also run by the destructor) wakes the waits and joins every thread;
/// a job already running finishes first. Safe to call from any thread, also from a job.
class DelayedWorkers {
public:
    /// The longest wait, in seconds (about 11.6 days); longer delays wait this long.
    static constexpr double MAX_DELAY_SECONDS = 1.0e6;

    DelayedWorkers() = default;
    ~DelayedWorkers() { Stop(); }
    DelayedWorkers(const DelayedWorkers&) = delete;
    DelayedWorkers& operator=(const DelayedWorkers&) = delete;

    void Run(double delaySeconds, std::function<void()> job);
    void Stop();

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace sdk
