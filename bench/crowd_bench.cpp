// Cost of the player's crowd per physics step at 100 to 20 000 stickmen, with the game's own
// templates: the group visual's pull request (FixedUpdate), the physics world's step with the
// crowd solver and its contact dispatch to the bodies. A second benchmark runs whole frames of
// one physics step each with the crowd running and steering (path follower, movement,
// flip-book animation on every body). The visual's cap on shown bodies is raised to the count.
// Args: bodies, thread cap (1 = one core, 0 = every core).

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchCrowd.h"
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/jobs/WorkerThreadLimit.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/content/CrowdTemplates.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/RewardData.h"

namespace {

using bench_crowd::STEP;

// A crowd of `count` bodies settled on a ground wide enough for its disc, every body shown.
struct CrowdScene {
    explicit CrowdScene(int count, bool running) {
        physics = rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        rt.GetTime().SetFixedDeltaTime(STEP);
        game::RegisterCrowdTemplates(rt.GetResources());
        bench_crowd::AddGround(rt);
        const bench_crowd::Crowd crowd = bench_crowd::SpawnSettledCrowd(rt, session, count, count, running);
        brain = crowd.brain;
        visual = crowd.visual;
    }

    bench_crowd::Session session;
    engine::Runtime rt;
    engine::PhysicsWorld* physics = nullptr;
    game::CharacterController* brain = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
};

// One physics step of the crowd: every FixedUpdate (the pull job and its forces), then the
// world's step with its contact dispatch.
void BM_CrowdPhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<engine::WorkerThreadLimit> limit;
    if (state.range(1) > 0)
        limit = std::make_unique<engine::WorkerThreadLimit>(static_cast<size_t>(state.range(1)));
    CrowdScene scene(n, false);
    engine::World& world = scene.rt.GetWorld();
    scene.physics->SetProfiling(true);
    double pullSeconds = 0.0, sync = 0.0, solver = 0.0, writeBack = 0.0, pairsHooks = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.RunFixedUpdate();
        const auto t1 = std::chrono::steady_clock::now();
        scene.physics->Step(STEP);
        pullSeconds += std::chrono::duration<double>(t1 - t0).count();
        const engine::PhysicsStepStats& s = scene.physics->LastStepStats();
        sync += s.syncSeconds;
        solver += s.crowdSeconds;
        writeBack += s.writeBackSeconds;
        pairsHooks += s.contactSeconds + s.dispatchSeconds;
    }
    const double k = 1e6 / static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(scene.visual->StickmanCount());
    state.counters["pull_us"] = pullSeconds * k;
    state.counters["sync_us"] = sync * k;
    state.counters["solver_us"] = solver * k;
    state.counters["writeback_us"] = writeBack * k;
    state.counters["pairs_hooks_us"] = pairsHooks * k;
    state.counters["manifolds"] = scene.physics->LastStepStats().manifolds;
    state.counters["on_plane"] = static_cast<double>(scene.physics->CrowdPlaneBodyCount());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdPhysicsStep)
    ->ArgsProduct({{100, 1000, 5000, 20000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A whole frame of one physics step while the crowd runs down the path.
void BM_CrowdRunningFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<engine::WorkerThreadLimit> limit;
    if (state.range(1) > 0)
        limit = std::make_unique<engine::WorkerThreadLimit>(static_cast<size_t>(state.range(1)));
    CrowdScene scene(n, true);
    for (auto _ : state)
        scene.rt.Frame(STEP);
    state.counters["bodies"] = static_cast<double>(scene.visual->StickmanCount());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdRunningFrame)
    ->ArgsProduct({{100, 1000, 5000, 20000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
