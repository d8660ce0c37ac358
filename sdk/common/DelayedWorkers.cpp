#include "sdk/common/DelayedWorkers.h"

#include <chrono>

namespace sdk {

void DelayedWorkers::Run(double delaySeconds, std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (_stopping)
        return;
    _threads.emplace_back([this, delaySeconds, job = std::move(job)] {
        {
            std::unique_lock wait(_mutex);
            auto delay = std::chrono::duration<double>(delaySeconds > 0.0 ? delaySeconds : 0.0);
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
