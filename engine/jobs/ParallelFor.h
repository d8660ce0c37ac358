#pragma once
// Data-parallel loops over n items on oneTBB, finished before the call returns.

#include <cstddef>
#include <utility>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#if defined(__SANITIZE_THREAD__)
#define ENGINE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ENGINE_THREAD_SANITIZER 1
#endif
#endif

#ifdef ENGINE_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace engine {

namespace detail {
// TBB hands chunks to its workers and joins them again inside libtbb. The system's libtbb is not
// built with ThreadSanitizer, so in a sanitizer build those hand-offs are invisible and every
// chunk reading what the caller prepared (or the caller reading what a chunk wrote) would be
// reported as a race. These two calls state the ordering TBB guarantees: the caller's work
// before the loop happens before every chunk, and every chunk happens before the loop returns.
// They order chunks against the caller only, never against each other, so a real race between
// two chunks is still reported. In normal builds they compile to nothing.
inline void ParallelHandOff([[maybe_unused]] void* token) {
#ifdef ENGINE_THREAD_SANITIZER
    __tsan_release(token);
#endif
}
inline void ParallelTakeOver([[maybe_unused]] void* token) {
#ifdef ENGINE_THREAD_SANITIZER
    __tsan_acquire(token);
#endif
}
} // namespace detail

/// Items per chunk when the caller does not choose. Waking workers and handing out a chunk
/// costs about a microsecond, so chunks of cheap per-item bodies (one stickman's steering,
/// a few nanoseconds) must be a few hundred items long to pay for themselves.
inline constexpr size_t DEFAULT_PARALLEL_GRAIN = 256;

/// The number of threads (workers plus the caller) a ParallelFor may use right now.
size_t ParallelismLimit();

/// Calls `fn(begin, end)` on disjoint half-open chunks that together cover [0, count) exactly
/// once, on the TBB worker threads and the calling thread, and returns when every chunk is done.
/// Chunks hold at least `grainSize` items unless fewer are left (0 reads as 1). A count no
/// larger than one grain, or any count while the process is capped to one thread
/// (WorkerThreadLimit), runs inline on the calling thread with no scheduling at all, so small
/// crowds and single-core runs pay nothing for the machinery. Chunks run in no particular
/// order: `fn` must only write state owned by its own indices.
///
/// Exceptions: an exception thrown by `fn` cancels the chunks not yet started and is rethrown
/// to the caller once the running chunks finish (TBB's behaviour; the inline path rethrows at
/// once). The caller decides whether to log it.
template <class Fn>
void ParallelFor(size_t count, Fn&& fn, size_t grainSize = DEFAULT_PARALLEL_GRAIN) {
    if (count == 0)
        return;
    if (grainSize == 0)
        grainSize = 1;
    if (count <= grainSize || ParallelismLimit() <= 1) {
        fn(size_t{0}, count);
        return;
    }
    char started = 0, finished = 0; // only their addresses are used, as sanitizer tokens
    detail::ParallelHandOff(&started);
    try {
        oneapi::tbb::parallel_for(
            oneapi::tbb::blocked_range<size_t>(0, count, grainSize),
            [&fn, &started, &finished](const oneapi::tbb::blocked_range<size_t>& r) {
                detail::ParallelTakeOver(&started);
                try {
                    fn(r.begin(), r.end());
                } catch (...) {
                    detail::ParallelHandOff(&finished);
                    throw;
                }
                detail::ParallelHandOff(&finished);
            },
            oneapi::tbb::auto_partitioner());
    } catch (...) {
        detail::ParallelTakeOver(&finished);
        throw;
    }
    detail::ParallelTakeOver(&finished);
}

/// Per-item form: calls `fn(i)` once for every i in [0, count), with the same chunking,
/// inline fallback and exception rules as ParallelFor.
template <class Fn>
void ParallelForEachIndex(size_t count, Fn&& fn, size_t grainSize = DEFAULT_PARALLEL_GRAIN) {
    ParallelFor(
        count,
        [&fn](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                fn(i);
        },
        grainSize);
}

} // namespace engine
