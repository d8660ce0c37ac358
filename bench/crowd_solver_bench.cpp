// The crowd solver's step against bare Bullet on the same crowd, at 1 000, 5 000 and 20 000
// bodies: a settled disc of the crowd's spheres (radius 0.25, height frozen, drag 6) on a road,
// pulled to the centre every step with the crowd's gain and core disc. Ours is a whole physics
// step of the engine (the pull's FixedUpdate, sync, solver, touches with the road and a gate,
// write back); Bullet's is the same bodies and pull in a hand-written world. Both are stepped
// in turn in one run, one step each or ten each per turn. Args: bodies, thread cap (1 = one
// core, 0 = every core the process may use: pin it to idle cores, e.g. taskset -c 8-11), and
// for the ratio the steps per turn.
//
// Run pinned for the one-core figures, e.g.
//   taskset -c 3 build/bench/crowd_solver_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/jobs/WorkerThreadLimit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float STEP = 0.02f;
constexpr float RADIUS = 0.25f;
constexpr float LIFT = 0.1f;
constexpr float DRAG = 6.0f;
constexpr float GAIN = 50.0f;
constexpr float ROAD_WIDTH = 200.0f;
constexpr float ROAD_LENGTH = 400.0f;
constexpr int WARM_UP_STEPS = 30;

float CoreRadius(int n) {
    return 0.6f * std::sqrt(static_cast<float>(n) / 3.1415927f);
}

// A settled crowd: a hexagonal patch with a hair more than a diameter between neighbours.
std::vector<glm::vec2> Disc(int n) {
    std::vector<glm::vec2> at;
    const float spacing = 2.0f * RADIUS * 1.02f;
    for (int ring = 0; static_cast<int>(at.size()) < n; ++ring)
        for (int x = -ring; x <= ring && static_cast<int>(at.size()) < n; ++x)
            for (int z = -ring; z <= ring && static_cast<int>(at.size()) < n; ++z) {
                if (std::max(std::abs(x), std::abs(z)) != ring)
                    continue;
                at.emplace_back((static_cast<float>(x) + 0.5f * static_cast<float>(z & 1)) * spacing,
                                static_cast<float>(z) * spacing * 0.8660254f);
            }
    return at;
}

// The crowd's control: one pull request a step for all of its bodies.
struct PullControl : engine::Component {
    engine::PhysicsWorld* physics = nullptr;
    int count = 0;
    void FixedUpdate() override { physics->PullChildrenToCentre(GetTransform(), GAIN, CoreRadius(count)); }
};

struct OurCrowd {
    std::unique_ptr<engine::Runtime> rt;
    engine::PhysicsWorld* physics = nullptr;

    explicit OurCrowd(int n) {
        engine::RuntimeOptions options;
        options.fixedDeltaTime = STEP;
        rt = std::make_unique<engine::Runtime>(options);
        physics = rt->AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine::World& world = rt->GetWorld();
        engine::GameObject* road = world.CreateGameObject("road");
        road->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({ROAD_WIDTH, 1.0f, ROAD_LENGTH});
        // A gate's trigger across the crowd: touched by the bodies on its line every step.
        engine::GameObject* gate = world.CreateGameObject("gate");
        gate->GetTransform().SetPosition({0.0f, 1.0f, 3.0f});
        auto* gateBox = gate->AddComponent<engine::BoxCollider>();
        gateBox->SetSize({ROAD_WIDTH, 2.0f, 0.2f});
        gateBox->SetTrigger(true);
        engine::GameObject* frame = world.CreateGameObject("crowd");
        auto* control = frame->AddComponent<PullControl>();
        control->physics = physics;
        control->count = n;
        for (const glm::vec2& p : Disc(n)) {
            engine::GameObject* man = world.CreateGameObject("man");
            man->GetTransform().SetParent(&frame->GetTransform(), false);
            man->GetTransform().SetLocalPosition({p.x, 0.0f, p.y});
            auto* sphere = man->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(RADIUS);
            sphere->SetCenter({0.0f, RADIUS + LIFT, 0.0f});
            auto* rb = man->AddComponent<engine::Rigidbody>();
            rb->SetDrag(DRAG);
            rb->SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION |
                               engine::RigidbodyConstraints::FREEZE_POSITION_Y);
            rb->SetCrowdBody(true);
        }
    }
    void Step() { rt->Frame(STEP); }
};

// The same crowd in a bare Bullet world: spheres held at their height by a linear factor,
// damped as our drag, pulled by hand before each step.
struct RawCrowd {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape roadShape{btVector3(ROAD_WIDTH * 0.5f, 0.5f, ROAD_LENGTH * 0.5f)};
    btSphereShape sphere{RADIUS};
    std::unique_ptr<btRigidBody> road;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    float core;

    explicit RawCrowd(int n) : core(CoreRadius(n)) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        btRigidBody::btRigidBodyConstructionInfo roadInfo(0.0f, nullptr, &roadShape);
        roadInfo.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        road = std::make_unique<btRigidBody>(roadInfo);
        world.addRigidBody(road.get());
        btVector3 inertia;
        sphere.calculateLocalInertia(1.0f, inertia);
        const float perStep = 1.0f / (1.0f + STEP * DRAG);
        const float damping = 1.0f - std::pow(perStep, 1.0f / STEP);
        for (const glm::vec2& p : Disc(n)) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, RADIUS + LIFT, p.y));
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(0.0f);
            body->setLinearFactor(btVector3(1.0f, 0.0f, 1.0f));
            body->setDamping(damping, 0.0f);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~RawCrowd() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(road.get());
    }
    void Step() {
        for (auto& b : bodies) {
            const btVector3& o = b->getWorldTransform().getOrigin();
            if (o.x() * o.x() + o.z() * o.z() > core * core)
                b->applyCentralForce(btVector3(-o.x() * GAIN, 0.0f, -o.z() * GAIN));
        }
        world.stepSimulation(STEP, 0, STEP);
    }
};

std::string ThreadsLabel(int64_t cap) {
    return cap == 1 ? "one thread" : cap > 1 ? std::to_string(cap) + " threads" : "all threads";
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_CrowdSolverStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<engine::WorkerThreadLimit> limit;
    if (state.range(1) > 0)
        limit = std::make_unique<engine::WorkerThreadLimit>(static_cast<size_t>(state.range(1)));
    OurCrowd ours(n);
    RawCrowd raw(n);
    // Where our step's time goes when Bullet's step has just run (a few clock reads a step).
    ours.physics->SetProfiling(true);
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        ours.Step();
        raw.Step();
    }
    // Each world takes `turn` steps in its turn: 1 is the harshest on both (each step starts with
    // caches full of the other world's bodies), longer turns show each world on warm caches.
    const int turn = static_cast<int>(state.range(2));
    double ourSeconds = 0.0, rawSeconds = 0.0, sync = 0.0, solver = 0.0, writeBack = 0.0;
    for (auto _ : state) {
        double turnSeconds = 0.0;
        for (int i = 0; i < turn; ++i) {
            const Clock::time_point t0 = Clock::now();
            ours.Step();
            turnSeconds += Seconds(t0, Clock::now());
            const engine::PhysicsStepStats& s = ours.physics->LastStepStats();
            sync += s.syncSeconds;
            solver += s.crowdSeconds;
            writeBack += s.writeBackSeconds;
        }
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < turn; ++i)
            raw.Step();
        rawSeconds += Seconds(t1, Clock::now());
        ourSeconds += turnSeconds;
        // Time column: our steps of one turn (ours_us is per step).
        state.SetIterationTime(turnSeconds);
    }
    const double steps = static_cast<double>(state.iterations()) * turn;
    state.counters["sync_us"] = sync / steps * 1e6;
    state.counters["solver_us"] = solver / steps * 1e6;
    state.counters["writeback_us"] = writeBack / steps * 1e6;
    state.counters["ours_us"] = ourSeconds / steps * 1e6;
    state.counters["bullet_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = ourSeconds / rawSeconds;
    state.counters["on_plane"] = static_cast<double>(ours.physics->CrowdPlaneBodyCount());
    state.SetLabel(ThreadsLabel(state.range(1)));
}

// Our step alone (no Bullet crowd beside it), for the all-cores speed-up at large counts.
void BM_CrowdSolverStepAlone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<engine::WorkerThreadLimit> limit;
    if (state.range(1) > 0)
        limit = std::make_unique<engine::WorkerThreadLimit>(static_cast<size_t>(state.range(1)));
    OurCrowd ours(n);
    ours.physics->SetProfiling(true);
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        ours.Step();
    double sync = 0.0, crowd = 0.0, writeBack = 0.0, bullet = 0.0, dispatch = 0.0;
    for (auto _ : state) {
        ours.Step();
        const engine::PhysicsStepStats& s = ours.physics->LastStepStats();
        sync += s.syncSeconds;
        crowd += s.crowdSeconds;
        bullet += s.simulateSeconds - s.crowdSeconds;
        writeBack += s.writeBackSeconds;
        dispatch += s.dispatchSeconds + s.contactSeconds;
    }
    const double k = 1e6 / static_cast<double>(state.iterations());
    state.counters["sync_us"] = sync * k;
    state.counters["solver_us"] = crowd * k;
    state.counters["bullet_us"] = bullet * k;
    state.counters["writeback_us"] = writeBack * k;
    state.counters["pairs_hooks_us"] = dispatch * k;
    state.SetLabel(ThreadsLabel(state.range(1)));
}

} // namespace

BENCHMARK(BM_CrowdSolverStep)
    ->ArgsProduct({{1000, 5000}, {1}, {1, 10}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);
BENCHMARK(BM_CrowdSolverStepAlone)
    ->ArgsProduct({{1000, 5000, 20000}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
