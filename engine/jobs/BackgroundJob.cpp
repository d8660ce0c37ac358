#include "engine/jobs/BackgroundJob.h"

namespace engine {

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() {
    try {
        Wait();
    } catch (...) {
        // Nobody is left to hear of it: the job's owner is going away.
    }
}

namespace {
// The sanitizer's token for the hand-offs. The worker must take the hand-off over before it
// reads anything the caller wrote, its own task's captures included, so the token is one whose
// address needs no reading: every job shares it (only sanitizer builds look at it).
char& HandOffToken() {
    static char token = 0;
    return token;
}
} // namespace

void BackgroundJob::Launch(std::function<void()> work) {
    if (!_group)
        _group = std::make_unique<oneapi::tbb::task_group>();
    // The task is made before the hand-off and only spawned after it, so that everything the
    // worker reads (the task and the work it carries included) was written before the hand-off.
    oneapi::tbb::task_handle task = _group->defer([work = std::move(work)] {
        detail::ParallelTakeOver(&HandOffToken());
        try {
            work();
        } catch (...) {
            detail::ParallelHandOff(&HandOffToken());
            throw;
        }
        detail::ParallelHandOff(&HandOffToken());
    });
    _running = true;
    detail::ParallelHandOff(&HandOffToken());
    _group->run(std::move(task));
}

void BackgroundJob::Wait() {
    if (!_running)
        return;
    _running = false;
    try {
        _group->wait();
    } catch (...) {
        detail::ParallelTakeOver(&HandOffToken());
        throw;
    }
    detail::ParallelTakeOver(&HandOffToken());
}

} // namespace engine
