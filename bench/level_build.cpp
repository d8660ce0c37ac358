// Building a level: reading its stage data, and laying the road with its ending and colliders.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/content/GateTemplates.h"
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

// A runtime with the physics world, the road's templates and a plain ending.
void PrepareBuildRuntime(engine::Runtime& rt) {
    engine::Log::SetEcho(false);
    rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
    game::RegisterRoadSegmentTemplates(rt.GetResources());
    if (!rt.GetResources().HasTemplate("Endings/EndLevelBase"))
        rt.GetResources().RegisterTemplate("Endings/EndLevelBase", [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("EndLevelBase");
            go->AddComponent<PlainEnding>();
            return go;
        });
}

// One SetUp and the frame that deletes the previous build, with the physics world running.
void BM_BuildLevel(benchmark::State& state) {
    engine::Runtime rt;
    PrepareBuildRuntime(rt);
    auto* maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<game::LevelMaker>();
    for (auto _ : state) {
        maker->SetUp(LEVEL);
        rt.Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(rt.GetWorld().ObjectCount());
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);

// A road of state.range(0) copies of level 3's segments, built with the physics world running:
// the build must stay linear in the number of segments.
void BM_BuildLongRoad(benchmark::State& state) {
    engine::Runtime rt;
    PrepareBuildRuntime(rt);
    game::StageData level = game::LoadStageData(rt.GetResources(), LEVEL);
    const std::vector<game::RoadSegment> authored = level.GetRoadSegments();
    if (authored.empty()) {
        state.SkipWithError("level 3's stage data was not found (run from the source folder)");
        return;
    }
    std::vector<game::RoadSegment> road;
    for (int64_t i = 0; i < state.range(0); ++i)
        road.push_back(authored[static_cast<size_t>(i) % authored.size()]);
    level.SetRoadSegments(road);
    auto* maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<game::LevelMaker>();
    for (auto _ : state) {
        maker->Build(level, LEVEL);
        rt.Frame(1.0f / 60.0f);
    }
    state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildLongRoad)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// state.range(0) gate entries piled on one spot, as a damaged level might list them: the build
// stops at the level's bound on track objects instead of stalling.
void BM_BuildPiledGates(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime rt;
    rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
    game::RegisterRoadSegmentTemplates(rt.GetResources());
    game::RegisterGateTemplates(rt.GetResources());
    game::StageData level = game::LoadStageData(rt.GetResources(), LEVEL);
    std::vector<game::StageObjectData> gates(static_cast<size_t>(state.range(0)),
                                             game::StageObjectData{game::GateTemplateIds::MULTIPLIER_GATE,
                                                                   R"({"GateMultiplierType":0,"Value":2.0})"});
    level.GetStageObjectsData() = gates;
    auto* maker = rt.GetWorld().CreateGameObject("LevelMaker")->AddComponent<game::LevelMaker>();
    for (auto _ : state) {
        maker->Build(level, LEVEL);
        rt.Frame(1.0f / 60.0f);
    }
    state.counters["built"] = static_cast<double>(maker->GetStageObjects().size());
}
BENCHMARK(BM_BuildPiledGates)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
