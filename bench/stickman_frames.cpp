// Start-up cost of the crowd's animation frames and the per-frame formation maths.
#include <benchmark/benchmark.h>

#include "game/crowd/MathUtils.h"
#include "game/crowd/StickmanAnimationLibrary.h"

namespace {

// Every animation baked: what the first play scene of a run pays once.
void BM_BakeStickmanLibrary(benchmark::State& state) {
    for (auto _ : state) {
        game::StickmanAnimationLibrary library;
        benchmark::DoNotOptimize(library.All()[0].meshes.data());
    }
}
BENCHMARK(BM_BakeStickmanLibrary)->Unit(benchmark::kMillisecond);

// A formation group's positions, computed whenever the group is laid out.
void BM_FormationPositions(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(game::MathUtils::GetStickmanFormationPos(count, 0.6f).data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormationPositions)->Arg(50)->Arg(1000)->Arg(5000);

} // namespace

BENCHMARK_MAIN();
