#pragma once
// Caps how many threads the data-parallel loops use while it lives (benchmarks "on one core").

#include <cstddef>
#include <memory>

#include <oneapi/tbb/global_control.h>

namespace engine {

/// While an instance lives, ParallelFor uses at most `maxThreads` threads in this process
/// (1 = everything on the calling thread). Nested limits apply the smallest; the previous limit
/// returns when the instance is destroyed. Meant for benchmarks and tools, which own the
/// process; the game itself never caps its workers.
class WorkerThreadLimit {
public:
    explicit WorkerThreadLimit(size_t maxThreads);
    ~WorkerThreadLimit();
    WorkerThreadLimit(const WorkerThreadLimit&) = delete;
    WorkerThreadLimit& operator=(const WorkerThreadLimit&) = delete;

    size_t MaxThreads() const { return _maxThreads; }

private:
    size_t _maxThreads;
    std::unique_ptr<oneapi::tbb::global_control> _control;
};

} // namespace engine
