// Cost of the crowd's physics step: N stickman spheres on a road, pulled towards the crowd's
// centre every step, through the engine's physics (component FixedUpdate + PhysicsWorld step +
// contact dispatch) and through a bare Bullet world with the same bodies and forces.
//
// Each benchmark steps both worlds in turn, one step each per iteration, so that both run on the
// same machine state; it reports our time per step, the bare Bullet time and their ratio. The
// _Profile variants also split the step into Bullet's phases (broadphase, narrowphase, solver,
// integration) and our own (sync in, contact pairs, write back, hooks, the pull FixedUpdate).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Runtime.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::PhysicsSettings;

constexpr float STEP = 0.02f;
constexpr float RADIUS = 0.25f;
constexpr float FORCE_TO_CENTER = 50.0f; // the crowd's pull gain
constexpr float ROAD_WIDTH = 12.0f;
constexpr float ROAD_LENGTH = 400.0f;
const glm::vec3 CENTER{0.0f, 0.0f, 60.0f};
constexpr int WARM_UP_STEPS = 60;

// --- The crowd's pull, shared by both worlds --------------------------------------------

// Start in rows across the road around the centre, a little apart.
glm::vec3 StartPosition(int i) {
    const int columns = 19;
    int row = i / columns;
    int column = i % columns;
    float jitter = static_cast<float>((i * 7919) % 13) * 0.004f;
    return {-5.4f + column * 0.6f + jitter, RADIUS,
            CENTER.z + (row % 2 == 0 ? 1.0f : -1.0f) * (row / 2) * 0.6f};
}

// A body that fell off the road comes back down on the crowd (keeps N bodies in play).
glm::vec3 RespawnPosition(int i) {
    return {static_cast<float>((i * 37) % 19) * 0.6f - 5.4f, 2.0f + static_cast<float>(i % 5) * 0.6f,
            CENTER.z + static_cast<float>((i * 53) % 21 - 10) * 0.6f};
}

// The pull of the crowd: towards the centre on the road plane, proportional to the distance,
// none inside the core disc of radius 0.6 × √(n / π).
struct Pull {
    float coreRadius;
    explicit Pull(int n) : coreRadius(0.6f * std::sqrt(static_cast<float>(n) / 3.1415927f)) {}
    // Returns false when the body gets no pull.
    bool Force(const glm::vec3& p, glm::vec3& force) const {
        float dx = CENTER.x - p.x;
        float dz = CENTER.z - p.z;
        force = {dx * FORCE_TO_CENTER, 0.0f, dz * FORCE_TO_CENTER};
        return dx * dx + dz * dz > coreRadius * coreRadius;
    }
};

// --- Bullet's phase timers --------------------------------------------------------------

// Bullet names its phases through profile zones; when asked, we time every zone (inclusive).
struct ZoneTimes {
    std::map<std::string, double> seconds;
    std::vector<std::pair<const char*, Clock::time_point>> open;
};
ZoneTimes* g_zones = nullptr; // set only while a profiled Bullet step runs (single thread)

void EnterZone(const char* name) {
    if (g_zones != nullptr)
        g_zones->open.emplace_back(name, Clock::now());
}
void LeaveZone() {
    if (g_zones == nullptr || g_zones->open.empty())
        return;
    auto [name, start] = g_zones->open.back();
    g_zones->open.pop_back();
    g_zones->seconds[name] += std::chrono::duration<double>(Clock::now() - start).count();
}

// --- Our world --------------------------------------------------------------------------

// The crowd's per-step control: the group visual's FixedUpdate, with the bodies in a flat list.
struct CrowdPull : engine::Component {
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Transform*> transforms;
    Pull pull{1};
    void FixedUpdate() override {
        for (size_t i = 0; i < bodies.size(); ++i) {
            glm::vec3 p = bodies[i]->Position();
            if (p.y < -5.0f) {
                transforms[i]->SetPosition(RespawnPosition(static_cast<int>(i)));
                continue;
            }
            glm::vec3 f;
            if (pull.Force(p, f))
                bodies[i]->AddForce(f, engine::ForceMode::Acceleration);
        }
    }
};

struct OurCrowd {
    std::unique_ptr<engine::Runtime> rt;
    engine::PhysicsWorld* physics = nullptr;
    CrowdPull* crowd = nullptr;

    OurCrowd(int n, PhysicsSettings::Broadphase broadphase, bool bodiesAreChildren = false) {
        engine::RuntimeOptions options;
        options.fixedDeltaTime = STEP;
        rt = std::make_unique<engine::Runtime>(options);
        PhysicsSettings settings;
        settings.broadphase = broadphase;
        physics = rt->AddSystem(std::make_unique<engine::PhysicsWorld>(settings));
        auto& world = rt->GetWorld();
        engine::GameObject* road = world.CreateGameObject("road");
        road->GetTransform().SetPosition({0.0f, -0.5f, ROAD_LENGTH * 0.5f - 100.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({ROAD_WIDTH, 1.0f, ROAD_LENGTH});
        engine::GameObject* visual = world.CreateGameObject("crowd");
        crowd = visual->AddComponent<CrowdPull>();
        crowd->pull = Pull(n);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* man = world.CreateGameObject("man");
            man->GetTransform().SetPosition(StartPosition(i));
            if (bodiesAreChildren)
                man->GetTransform().SetParent(&visual->GetTransform());
            man->AddComponent<engine::SphereCollider>()->SetRadius(RADIUS);
            auto* rb = man->AddComponent<engine::Rigidbody>();
            rb->SetAngularDrag(0.0f);
            rb->SetConstraints(engine::RigidbodyConstraints::FREEZE_ROTATION);
            crowd->bodies.push_back(rb);
            crowd->transforms.push_back(&man->GetTransform());
        }
    }
    void Step() { rt->Frame(STEP); }
};

// --- Bare Bullet ------------------------------------------------------------------------

struct RawCrowd {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btBoxShape> roadShape;
    std::unique_ptr<btSphereShape> sphere; // one shape for every body, as a hand-written world would
    std::unique_ptr<btRigidBody> road;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Pull pull;

    RawCrowd(int n, PhysicsSettings::Broadphase kind) : pull(n) {
        PhysicsSettings defaults;
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        if (kind == PhysicsSettings::Broadphase::AxisSweep)
            broadphase = std::make_unique<bt32BitAxisSweep3>(
                btVector3(defaults.worldMin.x, defaults.worldMin.y, defaults.worldMin.z),
                btVector3(defaults.worldMax.x, defaults.worldMax.y, defaults.worldMax.z), 65536u);
        else
            broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        roadShape = std::make_unique<btBoxShape>(btVector3(ROAD_WIDTH * 0.5f, 0.5f, ROAD_LENGTH * 0.5f));
        btRigidBody::btRigidBodyConstructionInfo roadInfo(0.0f, nullptr, roadShape.get());
        roadInfo.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, ROAD_LENGTH * 0.5f - 100.0f));
        road = std::make_unique<btRigidBody>(roadInfo);
        world->addRigidBody(road.get());
        sphere = std::make_unique<btSphereShape>(RADIUS);
        btVector3 inertia;
        sphere->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, sphere.get(), inertia);
            glm::vec3 p = StartPosition(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(0.0f);
            body->setActivationState(DISABLE_DEACTIVATION);
            world->addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~RawCrowd() {
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
        world->removeRigidBody(road.get());
    }
    void Step() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& b = *bodies[i];
            const btVector3& o = b.getWorldTransform().getOrigin();
            glm::vec3 p(o.x(), o.y(), o.z());
            if (p.y < -5.0f) {
                glm::vec3 r = RespawnPosition(static_cast<int>(i));
                btTransform t = b.getWorldTransform();
                t.setOrigin(btVector3(r.x, r.y, r.z));
                b.setWorldTransform(t);
                b.setInterpolationWorldTransform(t);
                continue;
            }
            glm::vec3 f;
            if (pull.Force(p, f))
                b.applyCentralForce(btVector3(f.x, f.y, f.z) * (1.0f / b.getInvMass()));
        }
        world->stepSimulation(STEP, 0, STEP);
    }
};

// --- Benchmarks -------------------------------------------------------------------------

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Args: bodies, broadphase (0 = dynamic tree, 1 = sweep and prune).
void BM_CrowdStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto kind =
        state.range(1) == 0 ? PhysicsSettings::Broadphase::Dbvt : PhysicsSettings::Broadphase::AxisSweep;
    OurCrowd ours(n, kind);
    RawCrowd raw(n, kind);
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        ours.Step();
        raw.Step();
    }
    double ourSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        ours.Step();
        Clock::time_point t1 = Clock::now();
        raw.Step();
        Clock::time_point t2 = Clock::now();
        ourSeconds += Seconds(t0, t1);
        rawSeconds += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ourSeconds / steps * 1e6;
    state.counters["bullet_us"] = rawSeconds / steps * 1e6;
    state.counters["ratio"] = ourSeconds / rawSeconds;
    state.counters["manifolds"] = ours.physics->LastStepStats().manifolds;
    state.SetLabel(kind == PhysicsSettings::Broadphase::Dbvt ? "dbvt" : "axis-sweep");
}

// Where the time goes: our phases from PhysicsWorld's own timers, Bullet's from its zones.
void BM_CrowdStep_Profile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto kind =
        state.range(1) == 0 ? PhysicsSettings::Broadphase::Dbvt : PhysicsSettings::Broadphase::AxisSweep;
    OurCrowd ours(n, kind);
    ours.physics->SetProfiling(true);
    RawCrowd raw(n, kind);
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        ours.Step();
        raw.Step();
    }
    btEnterProfileZoneFunc* previousEnter = btGetCurrentEnterProfileZoneFunc();
    btLeaveProfileZoneFunc* previousLeave = btGetCurrentLeaveProfileZoneFunc();
    btSetCustomEnterProfileZoneFunc(EnterZone);
    btSetCustomLeaveProfileZoneFunc(LeaveZone);
    ZoneTimes ourZones;
    ZoneTimes rawZones;
    double frame = 0.0, sync = 0.0, simulate = 0.0, contacts = 0.0, writeBack = 0.0, dispatch = 0.0;
    for (auto _ : state) {
        g_zones = &ourZones;
        Clock::time_point t0 = Clock::now();
        ours.Step();
        Clock::time_point t1 = Clock::now();
        g_zones = &rawZones;
        raw.Step();
        g_zones = nullptr;
        frame += Seconds(t0, t1);
        const engine::PhysicsStepStats& s = ours.physics->LastStepStats();
        sync += s.syncSeconds;
        simulate += s.simulateSeconds;
        contacts += s.contactSeconds;
        writeBack += s.writeBackSeconds;
        dispatch += s.dispatchSeconds;
    }
    btSetCustomEnterProfileZoneFunc(previousEnter);
    btSetCustomLeaveProfileZoneFunc(previousLeave);
    const double k = 1e6 / static_cast<double>(state.iterations());
    auto zone = [&](ZoneTimes& z, const char* name) { return z.seconds[name] * k; };
    state.counters["our_pull_fixedupdate_us"] =
        (frame - sync - simulate - contacts - writeBack - dispatch) * k;
    state.counters["our_sync_us"] = sync * k;
    state.counters["our_bullet_us"] = simulate * k;
    state.counters["our_pairs_us"] = contacts * k;
    state.counters["our_writeback_us"] = writeBack * k;
    state.counters["our_hooks_us"] = dispatch * k;
    for (auto* z : {&ourZones, &rawZones}) {
        const char* prefix = z == &ourZones ? "our_" : "raw_";
        state.counters[std::string(prefix) + "broadphase_us"] =
            zone(*z, "calculateOverlappingPairs") + zone(*z, "updateAabbs");
        state.counters[std::string(prefix) + "narrowphase_us"] = zone(*z, "dispatchAllCollisionPairs");
        state.counters[std::string(prefix) + "solver_us"] = zone(*z, "solveConstraints");
        state.counters[std::string(prefix) + "integrate_us"] =
            zone(*z, "integrateTransforms") + zone(*z, "predictUnconstraintMotion");
    }
    if (std::getenv("CROWDRUN_BENCH_ZONES") != nullptr) {
        for (auto& [name, seconds] : ourZones.seconds)
            std::printf("  zone %-40s %10.1f us/step\n", name.c_str(), seconds * k);
    }
}

// The crowd as the game builds it: every body a child of the group visual. The visual stands
// still here, so the dynamics match BM_CrowdStep; the difference is the cost of reading and
// writing poses through a parent. Args: bodies.
void BM_CrowdStepChildBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurCrowd ours(n, PhysicsSettings::Broadphase::Dbvt, true);
    ours.physics->SetProfiling(true);
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        ours.Step();
    double sync = 0.0, writeBack = 0.0;
    for (auto _ : state) {
        ours.Step();
        sync += ours.physics->LastStepStats().syncSeconds;
        writeBack += ours.physics->LastStepStats().writeBackSeconds;
    }
    const double k = 1e6 / static_cast<double>(state.iterations());
    state.counters["our_sync_us"] = sync * k;
    state.counters["our_writeback_us"] = writeBack * k;
}

// Bodies going back to the pool and coming out again: each step 41 bodies (one spawn batch) are
// deactivated and reactivated at a new place, then the world steps. The time is that of the 41
// leave-and-rejoin pairs alone (Bullet's pair cleanup on removal grows with the pair count).
// Args: bodies.
void BM_CrowdStepWithPoolChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurCrowd ours(n, PhysicsSettings::Broadphase::Dbvt);
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        ours.Step();
    size_t next = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (int k = 0; k < 41; ++k) {
            engine::Transform* t = ours.crowd->transforms[next];
            engine::GameObject& man = t->Owner();
            man.SetActive(false);
            t->SetPosition(RespawnPosition(static_cast<int>(next)));
            man.SetActive(true);
            next = (next + 1) % ours.crowd->transforms.size();
        }
        state.SetIterationTime(Seconds(t0, Clock::now()));
        ours.Step();
    }
    state.counters["bodies_in_world"] = static_cast<double>(ours.physics->BodyCount());
}

} // namespace

BENCHMARK(BM_CrowdStepChildBodies)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CrowdStepWithPoolChurn)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK(BM_CrowdStep)
    ->ArgsProduct({{100, 1000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
BENCHMARK(BM_CrowdStep_Profile)
    ->ArgsProduct({{100, 1000, 5000}, {0}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
