// What the road's moving obstacles cost next to the crowd: whole frames of one physics step
// with a running crowd of 1 000 bodies, without obstacles and with 30 moving ones (sliding
// blocks, spinning bars and hammers, crushers: tweens every frame and their deadly triggers
// teleported in the physics world every step). The obstacles stand far enough down the road
// that the crowd never reaches them, so both cases carry the same bodies. Their share of the
// frame is (with - without) / with. On a busy machine that difference drowns in the crowd's
// noise, so a second benchmark runs the same road without the crowd: its two cases give the
// obstacles' own cost per frame, to set against the crowd frame.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchCrowd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/RewardData.h"
#include "game/level/StageObjects.h"
#include "game/track/ObstacleController.h"

namespace {

using bench_crowd::STEP;
constexpr int BODIES = 1000;
// Far beyond where the crowd gets during a run of the benchmark.
constexpr float OBSTACLES_FROM_Z = 3000.0f;

// The record of obstacle `i`: every kind in turn, each moving as the levels use it.
game::StageObjectData ObstacleEntry(int i) {
    const std::string at = R"("Postion":{"x":0.0,"y":0.0,"z":)" + std::to_string(OBSTACLES_FROM_Z + 12.0f * i) + "}";
    switch (i % 4) {
    case 0:
        return {game::TrackObjectIds::SLIDE_BLOCK,
                "{" + at + R"(,"StartMoveTarget":{"x":-4.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":4.0,"y":0.0,"z":0.0},"MoveTime":1.5,"StopTime":0.5})"};
    case 1:
        return {game::TrackObjectIds::SPIN_BAR, "{" + at + R"(,"RotationSpeed":1.0})"};
    case 2:
        return {game::TrackObjectIds::SPIN_HAMMER, "{" + at + R"(,"RotationSpeed":-1.5})"};
    default:
        return {game::TrackObjectIds::CRUSHER, "{" + at + R"(,"TimeBetweenAction":1.0,"TimeWaitAfterAction":0.5})"};
    }
}

struct TrackScene {
    TrackScene(int obstacles, bool withCrowd) {
        physics = rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        rt.GetTime().SetFixedDeltaTime(STEP);
        game::RegisterCrowdTemplates(rt.GetResources());
        game::RegisterTrackObjectTemplates(rt.GetResources());
        bench_crowd::AddGround(rt);
        for (int i = 0; i < obstacles; ++i)
            if (game::SpawnStageObject(rt.GetResources(), ObstacleEntry(i)) != nullptr)
                ++placed;
        if (!withCrowd) {
            rt.RunFrames(10, STEP);
            return;
        }

        const bench_crowd::Crowd crowd = bench_crowd::SpawnSettledCrowd(rt, session, BODIES, 0, true);
        brain = crowd.brain;
        visual = crowd.visual;
    }

    bench_crowd::Session session;
    engine::Runtime rt;
    engine::PhysicsWorld* physics = nullptr;
    game::CharacterController* brain = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
    int placed = 0;
};

void BM_TrackFrameWithObstacles(benchmark::State& state) {
    TrackScene scene(static_cast<int>(state.range(0)), true);
    if (scene.placed != state.range(0)) {
        state.SkipWithError("an obstacle template is missing");
        return;
    }
    for (auto _ : state)
        scene.rt.Frame(STEP);
    state.counters["obstacles"] = scene.placed;
    state.counters["bodies"] = static_cast<double>(scene.visual->StickmanCount());
}
BENCHMARK(BM_TrackFrameWithObstacles)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same frames on the road alone: what the obstacles add to an otherwise empty frame.
void BM_TrackFrameObstaclesOnly(benchmark::State& state) {
    TrackScene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        scene.rt.Frame(STEP);
    state.counters["obstacles"] = static_cast<double>(scene.rt.GetWorld().FindObjectsOfType<game::ObstacleController>().size());
}
BENCHMARK(BM_TrackFrameObstaclesOnly)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
