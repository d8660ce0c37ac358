// Cost of arrows in flight: a frame of one physics step with 100, 500 and 2 000 homing arrows
// steering at a moving target group over a road (each arrow's flight and facing, the kinematic
// trigger sync into the physics world, the pool's expiries), and the cost of one volley leaving.

#include <memory>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "game/content/ArrowTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ArrowVolley.h"

namespace {

constexpr float STEP = 0.02f;

// A ranged group whose count the benchmark sets; the volley runs on its visual object.
struct ShooterBrain : game::AbstractStickmansBrain {
    void Set(int count) {
        _numberOfStickman = count;
        _isRange = true;
    }
};
struct VolleyHost : engine::Component {};

struct ArrowScene {
    explicit ArrowScene(int shooters) {
        rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        rt.GetTime().SetFixedDeltaTime(STEP);
        game::RegisterArrowTemplates(rt.GetResources());
        auto& w = rt.GetWorld();
        auto* road = w.CreateGameObject("Road");
        road->SetLayer(game::GameConstants::GROUND_LAYER);
        auto* box = road->AddComponent<engine::BoxCollider>();
        box->SetSize({40.0f, 1.0f, 400.0f});
        box->SetCenter({0.0f, -0.5f, 200.0f});
        auto* root = w.CreateGameObject("Shooter");
        brain = root->AddComponent<ShooterBrain>();
        brain->Set(shooters);
        shooter = w.CreateGameObject("ShooterVisual");
        shooter->GetTransform().SetParent(&root->GetTransform(), false);
        host = shooter->AddComponent<VolleyHost>();
        target = w.CreateGameObject("TargetVisual");
        target->GetTransform().SetPosition({0.0f, 0.0f, 80.0f});
        order.arrowTemplate = game::ArrowTemplatePaths::ENEMY_ARROW;
        order.shooter = shooter;
        order.brain = brain;
        order.target = target;
        order.arrowCount = shooters;
        order.hitLayer = game::GameConstants::PLAYER_LAYER;
    }
    void Fire() { host->StartCoroutine(game::ArrowVolley::Fire(order)); }

    engine::Runtime rt;
    ShooterBrain* brain = nullptr;
    engine::GameObject* shooter = nullptr;
    engine::GameObject* target = nullptr;
    VolleyHost* host = nullptr;
    game::ArrowVolleyOrder order;
};

// One frame of one physics step with `n` arrows in the air; a new volley replaces the arrows
// as they expire, so the count stays near `n` (sampled as a counter).
void BM_ArrowsInFlight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ArrowScene scene(n);
    engine::ObjectPool& pool = scene.rt.Pool();
    scene.Fire();
    scene.rt.RunFrames(10, STEP);
    double inFlight = 0.0;
    float x = 0.0f;
    int sinceFire = 0;
    for (auto _ : state) {
        x = x > 10.0f ? -10.0f : x + 0.1f;
        scene.target->GetTransform().SetPosition({x, 0.0f, 80.0f});
        scene.rt.Frame(STEP);
        const size_t out = pool.ActiveCount(game::ArrowTemplatePaths::ENEMY_ARROW);
        inFlight += static_cast<double>(out);
        // The next volley once the last one is fully out and thinning.
        if (++sinceFire > n / game::ArrowVolley::ARROWS_PER_BURST * 2 + 4 &&
            out < static_cast<size_t>(n) / 2) {
            sinceFire = 0;
            state.PauseTiming();
            scene.Fire();
            state.ResumeTiming();
        }
    }
    state.counters["arrows"] = inFlight / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrowsInFlight)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole volley of `n` arrows leaving the pool (bursts of 20 with the waits run as frames).
void BM_VolleyLeaves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ArrowScene scene(n);
    engine::ObjectPool& pool = scene.rt.Pool();
    for (int i = 0; i < n; ++i) // warm the pool: copies at rest, as the scene's preload leaves them
        pool.Preload(game::ArrowTemplatePaths::ENEMY_ARROW);
    for (auto _ : state) {
        scene.Fire();
        const int frames = n / game::ArrowVolley::ARROWS_PER_BURST * 2 + 2;
        scene.rt.RunFrames(frames, game::ArrowVolley::BURST_WAIT_SECONDS * 0.5f + 0.001f);
        state.PauseTiming();
        pool.DespawnAll(game::ArrowTemplatePaths::ENEMY_ARROW);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VolleyLeaves)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
