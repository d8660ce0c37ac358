/*
 * Runs posted jobs one at a time on a private thread, from a map sorted by due time and then by
 * posting number. Post and AdvanceTo change the state under one mutex and wake the loop; the loop
 * signals _idle when nothing is due, which AdvanceTo waits for. Jobs run with the mutex released,
 * so they may post more jobs.
 */
#include "sdk/mediation/SdkTaskThread.h"

#include <algorithm>
#include <chrono>

#include "sdk/common/DelayedWorkers.h"

namespace sdk {

SdkTaskThread::SdkTaskThread(bool drivenClock)
    : _driven(drivenClock), _start(std::chrono::steady_clock::now()), _thread([this] { Loop(); }) {}

SdkTaskThread::~SdkTaskThread() { Stop(); }

void SdkTaskThread::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
    // A job may call Stop too: a thread cannot join itself, so the join is then left to a later
    // call from another thread.
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
}

double SdkTaskThread::NowLocked() const {
    if (_driven)
        return _drivenNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double SdkTaskThread::Now() const {
    std::lock_guard lock(_mutex);
    return NowLocked();
}

void SdkTaskThread::Post(double delaySeconds, std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return;
        // The wait converts to the clock's whole nanoseconds: cap it as the other service
        // threads do, so no delay can overflow that conversion.
        double due = NowLocked() + std::clamp(delaySeconds, 0.0, DelayedWorkers::MAX_DELAY_SECONDS);
        _jobs.emplace(std::pair{due, _sequence++}, std::move(job));
    }
    _wake.notify_all();
}

void SdkTaskThread::AdvanceTo(double seconds) {
    if (!_driven)
        return;
    std::unique_lock lock(_mutex);
    if (seconds > _drivenNow)
        _drivenNow = seconds;
    _wake.notify_all();
    _idle.wait(lock, [&] {
        // The job being run has already left the map. Without _running the wait could end before
        // that job finished or posted a follow-up that is also due.
        return _stopping || (!_running && (_jobs.empty() || _jobs.begin()->first.first > _drivenNow));
    });
}

void SdkTaskThread::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty() || _jobs.begin()->first.first > NowLocked()) {
            _idle.notify_all();
            if (_jobs.empty() || _driven)
                _wake.wait(lock);
            else
                _wake.wait_for(lock, std::chrono::duration<double>(_jobs.begin()->first.first - NowLocked()));
            continue;
        }
        auto node = _jobs.extract(_jobs.begin());
        _running = true;
        lock.unlock();
        node.mapped()();
        lock.lock();
        _running = false;
    }
    _idle.notify_all();
}

} // namespace sdk
