// Cost of the data-parallel loop on crowd-sized work: one steering step per stickman.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/jobs/ParallelFor.h"
#include "engine/jobs/WorkerThreadLimit.h"

namespace {

// Each body heads for its slot in the formation, capped at a top speed: a few dozen flops, the
// typical per-item cost the crowd hands to ParallelFor.
void Step(std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& slots, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        glm::vec3 d = slots[i] - positions[i];
        float len = std::sqrt(glm::dot(d, d));
        float step = len > 0.6f ? 0.6f / len : 1.0f;
        positions[i] += d * step;
    }
}

// Args: items, thread cap (0 = no cap).
void BM_ParallelForStep(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const size_t threads = static_cast<size_t>(state.range(1));
    std::vector<glm::vec3> positions(n), slots(n);
    for (size_t i = 0; i < n; ++i)
        slots[i] = {std::sin(static_cast<float>(i)) * 5.0f, 0.0f, std::cos(static_cast<float>(i)) * 5.0f};
    std::unique_ptr<engine::WorkerThreadLimit> cap;
    if (threads > 0)
        cap = std::make_unique<engine::WorkerThreadLimit>(threads);
    for (auto _ : state) {
        engine::ParallelFor(n, [&](size_t b, size_t e) { Step(positions, slots, b, e); });
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void BM_SerialStep(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<glm::vec3> positions(n), slots(n, glm::vec3(1.0f));
    for (auto _ : state) {
        Step(positions, slots, 0, n);
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

} // namespace

BENCHMARK(BM_SerialStep)->Arg(64)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_ParallelForStep)
    ->ArgsProduct({{64, 500, 5000, 50000}, {1, 0}})
    ->ArgNames({"items", "threads"})
    ->UseRealTime();

BENCHMARK_MAIN();
