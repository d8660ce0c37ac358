// The gameplay scene's pool preload: what one frame's share (20 real stickman bodies) costs,
// and a first wave of 60 bodies spawned from a warm pool against a cold one.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/GameContent.h"

namespace {

constexpr const char* BODY = game::CrowdTemplatePaths::PLAYER_STICKMAN;

// One frame's preload share: `range(0)` resting copies of the real body template.
void BM_PreloadFrameShare(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(rt.Pool().Preload(BODY));
        state.PauseTiming();
        rt.RunFrames(1); // let the world settle; the copies stay at rest
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PreloadFrameShare)->Arg(20)->Unit(benchmark::kMicrosecond);

// A first wave of `range(0)` bodies; range(1) = 1 when the pool was preloaded.
void BM_FirstWave(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::InstallGameSystems(*rt);
        game::RegisterGameContent(*rt);
        if (warm)
            for (int i = 0; i < count; ++i)
                rt->Pool().Preload(BODY);
        std::vector<engine::GameObject*> wave;
        wave.reserve(static_cast<size_t>(count));
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            wave.push_back(rt->Pool().Spawn(BODY, glm::vec3(0.0f, 0.0f, static_cast<float>(i))));
        benchmark::DoNotOptimize(wave.data());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FirstWave)->Args({60, 0})->Args({60, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
