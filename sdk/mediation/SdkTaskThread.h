#pragma once
// The mediation stand-in's own thread: jobs run there in the order they fall due, on a real
// clock or on a clock the game's frames move forward.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace sdk {

/// With the real clock a job runs `delaySeconds` of real time after it was posted. With the
/// driven clock time stands until AdvanceTo moves it, and AdvanceTo returns only once every
/// job due by then has run (also jobs those jobs post that are due by then): a headless game
/// on its virtual clock then sees every answer at the same frame on every run. Jobs due at the
/// same moment run in posting order. Stop (also run by the destructor) drops the jobs still
/// waiting and joins the thread; a job already running finishes first.
class SdkTaskThread {
public:
    explicit SdkTaskThread(bool drivenClock);
    ~SdkTaskThread();
    SdkTaskThread(const SdkTaskThread&) = delete;
    SdkTaskThread& operator=(const SdkTaskThread&) = delete;

    /// Any thread, also a job.
    void Post(double delaySeconds, std::function<void()> job);
    /// Driven clock only (ignored otherwise): seconds since the thread started. Main thread.
    void AdvanceTo(double seconds);
    double Now() const;
    bool DrivenClock() const { return _driven; }
    void Stop();

private:
    void Loop();
    double NowLocked() const;

    const bool _driven;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // the thread: a job arrived, the clock moved, stop
    std::condition_variable _idle;  // AdvanceTo: nothing due is left
    std::multimap<std::pair<double, uint64_t>, std::function<void()>> _jobs;
    uint64_t _sequence = 0;
    double _drivenNow = 0.0;
    bool _running = false;
    bool _stopping = false;
    std::chrono::steady_clock::time_point _start;
    std::thread _thread; // last: started once the fields above exist
};

} // namespace sdk
