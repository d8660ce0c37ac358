/*
 * Carries actions from any thread to the main one through a mutex-guarded queue. Posters push to
 * its back, and Drain takes from its front on both normal and paused frames, so actions run in the
 * order they were queued. A poster holds the queue only weakly, so it does not keep it alive.
 */
#include "game/ads/ThreadDispatcher.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace game {

ThreadDispatcher::ThreadDispatcher() : _queue(std::make_shared<Queue>()) {}

ThreadDispatcher& ThreadDispatcher::Install(engine::Runtime& runtime) {
    // Reusing the installed system keeps one queue, and so one order of actions, per runtime.
    if (auto* existing = runtime.GetSystem<ThreadDispatcher>())
        return *existing;
    return *runtime.AddSystem(std::make_unique<ThreadDispatcher>());
}

void ThreadDispatcher::ExecuteOnMainThread(Action action) {
    if (!action)
        throw std::invalid_argument("action");
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error("ThreadDispatcher: no runtime on this thread; the action is dropped");
        return;
    }
    Install(*runtime).GetPoster()(std::move(action));
}

ThreadDispatcher::Poster ThreadDispatcher::GetPoster() const {
    std::weak_ptr<Queue> weak = _queue;
    return [weak](Action action) {
        if (!action)
            throw std::invalid_argument("action");
        // The locked pointer keeps the queue alive for the push, even if the dispatcher is
        // destroyed meanwhile.
        if (auto queue = weak.lock()) {
            std::lock_guard lock(queue->mutex);
            queue->actions.push_back(std::move(action));
        }
    };
}

void ThreadDispatcher::Drain() {
    for (;;) {
        Action next;
        {
            std::lock_guard lock(_queue->mutex);
            if (_queue->actions.empty())
                return;
            // Moved out so that it can run after the lock is released: an action that posts
            // another would otherwise deadlock on the mutex.
            next = std::move(_queue->actions.front());
            _queue->actions.pop_front();
        }
        next();
    }
}

void ThreadDispatcher::OnFrameBegin(engine::Runtime&) { Drain(); }
void ThreadDispatcher::OnPausedFrame(engine::Runtime&) { Drain(); }

} // namespace game
