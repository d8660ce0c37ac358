/*
 * Checks that the parallel loops visit each index once, respect the grain size, run small loops
 * inline, pass exceptions to the caller and obey a thread limit. Loop bodies may run on several
 * threads at once, so they record into atomics, separate slots or a locked container. The results
 * are read after the loop call has returned, when its work is finished.
 */
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/ParallelFor.h"
#include "engine/jobs/WorkerThreadLimit.h"

using namespace engine;

namespace {
// A grain of 0 is among the tested values, so the loops must accept it.
struct CoverCase {
    size_t count;
    size_t grain;
};

class ParallelForCover : public ::testing::TestWithParam<CoverCase> {};

// Counting every visit (rather than setting a flag) catches both gaps and overlaps.
TEST_P(ParallelForCover, RangeFormVisitsEveryIndexExactlyOnce) {
    const auto [count, grain] = GetParam();
    // One extra element keeps the array non-empty when count is 0. make_unique value-initialises
    // the counters, so they start at zero.
    auto hits = std::make_unique<std::atomic<int>[]>(count + 1);
    std::atomic<size_t> chunks{0};
    std::atomic<bool> badRange{false};
    ParallelFor(
        count,
        [&](size_t begin, size_t end) {
            // A bad range is only noted here and checked on the calling thread later; the i <
            // count test below keeps such a range from writing outside the array.
            if (begin >= end || end > count)
                badRange = true;
            ++chunks;
            // Relaxed order is enough, since the counts are read only after ParallelFor has
            // returned.
            for (size_t i = begin; i < end && i < count; ++i)
                hits[i].fetch_add(1, std::memory_order_relaxed);
        },
        grain);
    EXPECT_FALSE(badRange);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(hits[i].load(), 1) << "index " << i << " of " << count << ", grain " << grain;
    if (count == 0) {
        EXPECT_EQ(chunks.load(), 0u) << "an empty loop calls nothing";
    }
}

TEST_P(ParallelForCover, IndexFormVisitsEveryIndexExactlyOnce) {
    const auto [count, grain] = GetParam();
    // Must not become vector<bool>: its elements share bytes, so writes to neighbouring indices
    // from two threads would race.
    std::vector<int> hits(count, 0);
    // Each index writes only its own slot: no atomics needed, as real callers do it.
    ParallelForEachIndex(
        count, [&](size_t i) { hits[i] += 1; }, grain);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), static_cast<long>(count));
}

// 63, 64 and 65 surround a grain of 64, the point where a loop goes from one chunk to splitting.
INSTANTIATE_TEST_SUITE_P(Sizes, ParallelForCover,
                         ::testing::Values(CoverCase{0, 64}, CoverCase{1, 64}, CoverCase{63, 64},
                                           CoverCase{64, 64}, CoverCase{65, 64}, CoverCase{1000, 1},
                                           CoverCase{1000, 7}, CoverCase{1000, 0}, CoverCase{4097, 64},
                                           CoverCase{100000, 256}, CoverCase{100000, 100000},
                                           CoverCase{3, 1}));
} // namespace

TEST(ParallelFor, ChunksRespectTheGrainExceptTheLast) {
    std::mutex m;
    std::vector<std::pair<size_t, size_t>> ranges;
    ParallelFor(
        1000,
        [&](size_t b, size_t e) {
            std::lock_guard lock(m);
            ranges.emplace_back(b, e);
        },
        100);
    // Chunks finish in no fixed order, so they are sorted by start before neighbours are compared.
    std::sort(ranges.begin(), ranges.end());
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().first, 0u);
    EXPECT_EQ(ranges.back().second, 1000u);
    for (size_t i = 0; i < ranges.size(); ++i) {
        // blocked_range splits only ranges larger than the grain, halving them, so every chunk
        // keeps at least half a grain.
        EXPECT_GE(ranges[i].second - ranges[i].first, 50u);
        if (i > 0) {
            EXPECT_EQ(ranges[i].first, ranges[i - 1].second) << "chunks are contiguous";
        }
    }
}

TEST(ParallelFor, CountWithinOneGrainRunsInlineAsOneChunk) {
    std::vector<std::pair<size_t, size_t>> ranges;
    // A default thread id stands for no thread, so ran cannot equal caller unless the body ran.
    std::thread::id caller = std::this_thread::get_id(), ran;
    ParallelFor(
        40,
        [&](size_t b, size_t e) {
            ranges.emplace_back(b, e); // safe only because the inline path is single-threaded
            ran = std::this_thread::get_id();
        },
        64);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], (std::pair<size_t, size_t>{0, 40}));
    EXPECT_EQ(ran, caller);
}

TEST(ParallelFor, ExceptionReachesTheCaller) {
    // 10000 items with grain 16 take the splitting path; the second case, 10 items with grain 64,
    // throws on the inline path.
    EXPECT_THROW(ParallelForEachIndex(
                     10000,
                     [](size_t i) {
                         if (i == 7777)
                             throw std::runtime_error("bad item");
                     },
                     16),
                 std::runtime_error);
    EXPECT_THROW(ParallelForEachIndex(
                     10,
                     [](size_t i) {
                         if (i == 3)
                             throw std::runtime_error("inline");
                     },
                     64),
                 std::runtime_error);
}

TEST(ParallelFor, WorkerLimitOfOneKeepsEveryChunkOnTheCallingThread) {
    std::thread::id caller = std::this_thread::get_id();
    {
        // The inner scope ends the limit before the last check, which needs it lifted.
        WorkerThreadLimit limit(1);
        EXPECT_EQ(ParallelismLimit(), 1u);
        std::mutex m;
        std::set<std::thread::id> threads;
        ParallelFor(
            100000,
            [&](size_t, size_t) {
                std::lock_guard lock(m);
                threads.insert(std::this_thread::get_id());
            },
            8);
        ASSERT_EQ(threads.size(), 1u);
        EXPECT_EQ(*threads.begin(), caller);
    }
    // hardware_concurrency may return 0 or 1, and then there is no higher limit to expect.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(ParallelismLimit(), 1u) << "the limit is lifted when the guard goes";
    }
}

TEST(ParallelFor, ZeroThreadLimitReadsAsOne) {
    WorkerThreadLimit limit(0);
    EXPECT_EQ(limit.MaxThreads(), 1u);
    EXPECT_EQ(ParallelismLimit(), 1u);
}
