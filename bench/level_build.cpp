// Building a level: reading its stage data, and laying the road with its ending and colliders.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/content/RoadSegmentTemplates.h"
#include "game/level/AbstractEndLevelController.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageDataLoader.h"

namespace {

class PlainEnding : public game::AbstractEndLevelController {};

constexpr int LEVEL = 3; // the longest authored road so far: six segments

void BM_LoadStageData(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    for (auto _ : state) {
        game::StageData data = game::LoadStageData(rt.GetResources(), LEVEL);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_LoadStageData);

// One SetUp and the frame that deletes the previous build, with the physics world running.
void BM_BuildLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
    game::RegisterRoadSegmentTemplates(rt.GetResources());
    if (!rt.GetResources().HasTemplate("Endings/EndLevelBase"))
        rt.GetResources().RegisterTemplate("Endings/EndLevelBase", [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("EndLevelBase");
            go->AddComponent<PlainEnding>();
            return go;
        });
    auto* maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<game::LevelMaker>();
    for (auto _ : state) {
        maker->SetUp(LEVEL);
        rt.Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(rt.GetWorld().ObjectCount());
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
