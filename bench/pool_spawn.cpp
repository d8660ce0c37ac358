// Object pool hot path: a crowd's bodies cycling through spawn and despawn.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace {

struct Body : engine::Component {};
// A body that keeps ticking every physics step, like a pushed stickman.
struct TickingBody : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

template <class B = Body>
void RegisterBody(engine::Runtime& rt) {
    rt.GetResources().RegisterTemplate("Crowd/Stickman", [](engine::Runtime& r) {
        engine::GameObject* go = r.GetWorld().CreateGameObject("Stickman");
        go->AddComponent<B>();
        return go;
    });
}

// Spawn then despawn `range(0)` bodies from a warm pool (no allocation of objects).
template <class B>
void BM_SpawnDespawnWarm(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    RegisterBody<B>(rt);
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> bodies(static_cast<size_t>(count));
    const glm::quat identity(1, 0, 0, 0);
    // A few frames with every body out, as in play: idle components leave the tick lists.
    for (int i = 0; i < count; ++i)
        bodies[static_cast<size_t>(i)] = rt.Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    rt.RunFrames(3);
    for (engine::GameObject* b : bodies)
        rt.Pool().Despawn(b);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            bodies[static_cast<size_t>(i)] = rt.Pool().Spawn("Crowd/Stickman", {0, 0, float(i)}, identity);
        for (engine::GameObject* b : bodies)
            rt.Pool().Despawn(b);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpawnDespawnWarm<Body>)->Arg(100)->Arg(1000);
// Despawning a body that is on a tick list costs a tick-list removal in the world as well.
BENCHMARK(BM_SpawnDespawnWarm<TickingBody>)->Arg(100)->Arg(1000);

// Preloading `range(0)` copies into an empty pool (builds every object).
void BM_Preload(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Runtime rt;
            RegisterBody<Body>(rt);
            state.ResumeTiming();
            for (int i = 0; i < count; ++i)
                rt.Pool().Preload("Crowd/Stickman");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Preload)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
