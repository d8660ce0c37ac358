/*
 * Runs one callable on a TBB task group, pairing each hand-off with a take-over so ThreadSanitizer
 * sees the ordering.
 */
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

void BackgroundJob::Launch(std::function<void()> work) {
    if (!_group)
        _group = std::make_unique<oneapi::tbb::task_group>();
    detail::ParallelHandOff(&_started);
    _running = true;
    _group->run([this, work = std::move(work)] {
        detail::ParallelTakeOver(&_started);
        try {
            work();
        } catch (...) {
            detail::ParallelHandOff(&_finished);
            throw;
        }
        detail::ParallelHandOff(&_finished);
    });
}

void BackgroundJob::Wait() {
    if (!_running)
        return;
    // Cleared before waiting, so the job can be started again even when the wait rethrows the
    // work's exception.
    _running = false;
    try {
        _group->wait();
    } catch (...) {
        detail::ParallelTakeOver(&_finished);
        throw;
    }
    detail::ParallelTakeOver(&_finished);
}

} // namespace engine
