/*
 * Hands jobs from service threads to the main thread through a mutex-guarded queue. Posters append
 * jobs, and OnFrameBegin drains them, in headless runs after waiting for expected answers.
 */
#include "game/services/MainThreadInbox.h"

#include <atomic>
#include <chrono>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace game {

MainThreadInbox::MainThreadInbox() : _queue(std::make_shared<Queue>()) {}

MainThreadInbox& MainThreadInbox::Find(engine::Runtime& runtime) {
    if (auto* inbox = runtime.GetSystem<MainThreadInbox>())
        return *inbox;
    return *runtime.AddSystem(std::make_unique<MainThreadInbox>());
}

MainThreadInbox::Poster MainThreadInbox::GetPoster() const {
    // A weak reference, so a poster still held by a service does not keep the queue alive after
    // the inbox is gone.
    std::weak_ptr<Queue> queue = _queue;
    return [queue](std::function<void()> job) {
        if (auto live = queue.lock()) {
            std::lock_guard lock(live->mutex);
            live->jobs.push_back(std::move(job));
        }
    };
}

MainThreadInbox::Poster MainThreadInbox::Expect() const {
    {
        // Counted before the poster is handed out, so a frame that begins before the answer
        // already knows to wait.
        std::lock_guard lock(_queue->mutex);
        ++_queue->outstanding;
    }
    std::weak_ptr<Queue> queue = _queue;
    // Shared by all copies of the poster: the first post through any of them lowers the count,
    // later ones only add jobs.
    auto pending = std::make_shared<std::atomic<bool>>(true);
    return [queue, pending](std::function<void()> job) {
        auto live = queue.lock();
        if (!live)
            return;
        {
            std::lock_guard lock(live->mutex);
            live->jobs.push_back(std::move(job));
            if (pending->exchange(false))
                --live->outstanding;
        }
        live->arrived.notify_all();
    };
}

int MainThreadInbox::Outstanding() const {
    std::lock_guard lock(_queue->mutex);
    return _queue->outstanding;
}

void MainThreadInbox::Drain() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(_queue->mutex);
        // Swapped out under the lock and run without it, so a job may post again without deadlock.
        jobs.swap(_queue->jobs);
    }
    for (auto& job : jobs)
        if (job)
            job();
}

void MainThreadInbox::OnFrameBegin(engine::Runtime& runtime) {
    if (runtime.Options().headless) {
        std::unique_lock lock(_queue->mutex);
        // Returns at once when nothing is outstanding, and releases the mutex while waiting so
        // that posters can get in.
        if (!_queue->arrived.wait_for(lock, std::chrono::duration<double>(WAIT_LIMIT_SECONDS),
                                      [this] { return _queue->outstanding == 0; })) {
            _queue->outstanding = 0; // never wait for these again
            lock.unlock();
            engine::Log::Error("A service did not answer within " + std::to_string(int(WAIT_LIMIT_SECONDS)) +
                               " s; the game goes on without it");
        }
    }
    Drain();
}

} // namespace game
