#include "sdk/common/DelayedWorkers.h"

#include <algorithm>
#include <chrono>

namespace sdk {

void DelayedWorkers::Run(double delaySeconds, std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (_stopping)
        return;
    _threads.emplace_back([this, delaySeconds, job = std::move(job)] {
        {
            std::unique_lock wait(_mutex);
            // The wait converts to the clock's whole nanoseconds: a delay beyond its range (or
            // not a number) would not convert, so it is held to the longest delay we mean.
            const double seconds = delaySeconds > 0.0 ? std::min(delaySeconds, MAX_DELAY_SECONDS) : 0.0;
            auto delay = std::chrono::duration<double>(seconds);
            if (_wake.wait_for(wait, delay, [this] { return _stopping; }))
                return;
        }
        job();
    });
}

void DelayedWorkers::Stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (std::thread& thread : threads)
        if (thread.get_id() != std::this_thread::get_id())
            thread.join();
        else
            thread.detach(); // a job stopping its own owner: it ends on its own right after
}

} // namespace sdk
