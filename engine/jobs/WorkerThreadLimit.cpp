/*
 * Caps TBB's parallelism for as long as the object lives; when several limits are alive at once,
 * TBB applies the smallest of them.
 */
#include "engine/jobs/WorkerThreadLimit.h"

#include "engine/log/Log.h"

namespace engine {

WorkerThreadLimit::WorkerThreadLimit(size_t maxThreads) : _maxThreads(maxThreads) {
    if (_maxThreads == 0) {
        Log::Warning("WorkerThreadLimit: a limit of 0 threads reads as 1");
        _maxThreads = 1;
    }
    _control = std::make_unique<oneapi::tbb::global_control>(
        oneapi::tbb::global_control::max_allowed_parallelism, _maxThreads);
}

WorkerThreadLimit::~WorkerThreadLimit() = default;

} // namespace engine
