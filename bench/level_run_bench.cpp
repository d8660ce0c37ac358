// A whole level with a big crowd, played headless the way the level checker plays it: a fresh
// runtime with the game's content and systems, the real gameplay scene, the good bot's finger.
// The level (bench/assets/LevelData2/StageData_Lv_1000.json) is about a minute of play: two
// x10 gates grow the checker's crowd of 20 to 2,000 early on, then obstacles, a hole, a jump
// pad over a gap, enemy groups and archers thin it and more gates refill it, up to the tall
// stairs. Counters: game seconds played per wall second and per CPU second of the whole process
// (every thread: the services' and any worker's), over the frames from the first touch to the
// level's end (x_real_time_*) and over the whole run with the runtime's set-up, the level's build
// and the tear-down (x_whole_*); the set-up's own seconds; the largest count reached; survivors.
// Args: thread cap (1 = one core, 0 = every core). Pin it (`taskset -c 10`) for one-core figures.

#include <time.h>

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/LevelChecker.h"
#include "engine/core/Runtime.h"
#include "engine/jobs/WorkerThreadLimit.h"
#include "game/GameBoot.h"
#include "game/checker/LevelLint.h"
#include "game/content/GameContent.h"

namespace {

constexpr int BIG_CROWD_LEVEL = 1000;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level's stage data as the checker reads it: a finding would make the figures meaningless.
bool LevelIsClean(const std::string& assets) {
    engine::RuntimeOptions options = game::GameRuntimeOptions();
    options.extraAssetsFolders.push_back(assets);
    engine::Runtime rt{options};
    game::RegisterGameContent(rt);
    return game::LevelLint::CheckLevel(rt.GetResources(), BIG_CROWD_LEVEL).empty();
}

void BM_BigCrowdLevelPlayed(benchmark::State& state) {
    if (!LevelIsClean(BENCH_ASSETS_DIR)) {
        state.SkipWithError("the big-crowd level has stage data findings (see the level checker)");
        return;
    }
    std::unique_ptr<engine::WorkerThreadLimit> limit;
    if (state.range(0) > 0)
        limit = std::make_unique<engine::WorkerThreadLimit>(static_cast<size_t>(state.range(0)));
    app::LevelPlaySetUp setUp;
    setUp.level = BIG_CROWD_LEVEL;
    setUp.asGiven = true;
    setUp.extraAssetsFolders.push_back(BENCH_ASSETS_DIR);
    double played = 0.0, wall = 0.0, cpu = 0.0, playWall = 0.0, playCpu = 0.0;
    int highest = 0, survivors = 0;
    bool allWon = true;
    for (auto _ : state) {
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = ProcessCpuSeconds();
        app::LevelCheckRun run = app::LevelChecker::PlayLevel(setUp);
        cpu += ProcessCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        played += run.seconds;
        playWall += run.playWallSeconds;
        playCpu += run.playCpuSeconds;
        highest = run.highest;
        survivors = run.survivors;
        allWon = allWon && run.won && run.errors.empty();
        benchmark::DoNotOptimize(run.survivors);
    }
    if (!allWon)
        state.SkipWithError("the good bot did not win the big-crowd level cleanly");
    const double n = static_cast<double>(state.iterations());
    state.counters["play_s"] = played / n;
    state.counters["x_real_time_wall"] = playWall > 0.0 ? played / playWall : 0.0;
    state.counters["x_real_time_cpu"] = playCpu > 0.0 ? played / playCpu : 0.0;
    state.counters["x_whole_wall"] = wall > 0.0 ? played / wall : 0.0;
    state.counters["x_whole_cpu"] = cpu > 0.0 ? played / cpu : 0.0;
    state.counters["set_up_s"] = (wall - playWall) / n;
    state.counters["highest"] = highest;
    state.counters["survivors"] = survivors;
}
BENCHMARK(BM_BigCrowdLevelPlayed)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
