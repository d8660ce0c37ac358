// The level checker's cost: one authored level played to its end by the good bot, from a fresh
// runtime with the game's content (the checker's own unit of work). Counters: frames played and
// how many times faster than real time the level runs.
#include <benchmark/benchmark.h>

#include "app/LevelChecker.h"

static void BM_LevelPlayedByGoodBot(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double played = 0;
    for (auto _ : state) {
        app::LevelCheckRun run = app::LevelChecker::PlayLevel(level, game::LevelBotStyle::Good);
        benchmark::DoNotOptimize(run.survivors);
        played += run.seconds;
    }
    state.counters["play_s"] = benchmark::Counter(played / static_cast<double>(state.iterations()));
    state.counters["x_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
// A short early road, a mid-game drawbridge level, the last boss fight.
BENCHMARK(BM_LevelPlayedByGoodBot)->Arg(1)->Arg(20)->Arg(39)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
