// Crowd bodies on their parent's plane: the solver keeps them apart and pulls them in, hands
// them to Bullet when they leave the plane and takes them back, and reports what they touch
// (triggers, walls, bodies of another crowd) through the same hooks as Bullet's bodies.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/CrowdSolver.h"

namespace physics_test {

namespace {

constexpr float RADIUS = 0.25f;
constexpr float LIFT = 0.1f;

// Asks the world to pull the frame's children every step, as the crowd's visual does.
struct Pulling : Component {
    float gain = 50.0f;
    float core = 0.0f;
    void FixedUpdate() override {
        GetRuntime().GetSystem<PhysicsWorld>()->PullChildrenToCentre(GetTransform(), gain, core);
    }
};

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

// One step of bodies at rest, against the rule worked out pair by pair over every pair: each body
// moves by the relaxed half overlaps with all of its neighbours (capped at a radius), plus the
// push's own momentum for one step. Patches of 1 to 40 bodies, squeezed into a few cells so the
// neighbour scan sees rows of every length (whole lanes of four and the ends of rows), with
// their order of adding shuffled; nobody may be missed, counted twice or pushed by itself.
TEST(CrowdSolver, OneStepMatchesTheRuleOverEveryPair) {
    constexpr float DT = 0.02f;
    const float diameter = 2.0f * RADIUS;
    for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 13, 16, 17, 40}) {
        SCOPED_TRACE("bodies " + std::to_string(count));
        CrowdSolver solver;
        const uint32_t g = solver.FindOrAddGroup(&solver, RADIUS, LIFT, 6);
        std::vector<glm::vec2> at;
        uint32_t h = 12345u + static_cast<uint32_t>(count);
        auto next = [&h] {
            h = h * 1664525u + 1013904223u;
            return static_cast<float>(h >> 8) / 16777216.0f;
        };
        const float side = 0.35f * std::sqrt(static_cast<float>(count)) + 0.2f;
        for (int i = 0; i < count; ++i)
            at.emplace_back(side * next(), side * next());
        for (const glm::vec2& p : at)
            solver.AddBody(g, p, 0.0f, {0.0f, 0.0f}, 6.0f, true, 0, nullptr);
        solver.BeginStep();
        solver.Solve(DT);
        for (int i = 0; i < count; ++i) {
            glm::vec2 push(0.0f);
            int neighbours = 0;
            for (int j = 0; j < count; ++j) {
                const glm::vec2 d = at[i] - at[j];
                const float l = glm::length(d);
                if (j == i || l >= diameter)
                    continue;
                push += d / l * (diameter - l) * 0.5f;
                ++neighbours;
            }
            push *= CrowdSolver::SEPARATION_RELAXATION;
            if (glm::length(push) > RADIUS)
                push *= RADIUS / glm::length(push);
            glm::vec2 spread = push / DT * CrowdSolver::PUSH_MOMENTUM * CrowdSolver::PUSH_MOMENTUM_KEPT;
            if (glm::length(spread) * DT > RADIUS)
                spread *= RADIUS / (glm::length(spread) * DT);
            const glm::vec2 expected = at[i] + spread * DT + push;
            const glm::vec2 got = solver.Position(static_cast<uint32_t>(i));
            EXPECT_NEAR(got.x, expected.x, 2e-5f) << "body " << i << " with " << neighbours << " neighbours";
            EXPECT_NEAR(got.y, expected.y, 2e-5f) << "body " << i << " with " << neighbours << " neighbours";
        }
    }
}

// Bodies spawned on the very same spot part: every one moves, no two stay together, and a
// lone pair moves apart evenly, so the pair's centre stays where they were put.
TEST(CrowdSolver, BodiesOnOneSpotPart) {
    for (int count : {2, 3, 5, 9}) {
        SCOPED_TRACE("bodies " + std::to_string(count));
        CrowdSolver solver;
        const uint32_t g = solver.FindOrAddGroup(&solver, RADIUS, LIFT, 6);
        const glm::vec2 spot(3.0f, -2.0f);
        for (int i = 0; i < count; ++i)
            solver.AddBody(g, spot, 0.0f, {0.0f, 0.0f}, 6.0f, false, 0, nullptr);
        solver.BeginStep();
        solver.Solve(0.02f);
        glm::vec2 centre(0.0f);
        for (uint32_t b = 0; b < solver.BodyCount(); ++b) {
            const glm::vec2 p = solver.Position(b);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "body " << b;
            EXPECT_GT(glm::length(p - spot), 0.01f) << "body " << b << " did not move";
            for (uint32_t o = 0; o < b; ++o)
                EXPECT_GT(glm::length(p - solver.Position(o)), 0.01f) << "bodies " << o << " and " << b;
            centre += p / static_cast<float>(count);
        }
        if (count == 2) {
            EXPECT_NEAR(centre.x, spot.x, 1e-4f);
            EXPECT_NEAR(centre.y, spot.y, 1e-4f);
        }
    }
}

// The solver lists the bodies a step moved, each once, whether the pass moved them or a contact
// did, and none that stood still (the write-back reads only those): two bodies apart at rest,
// two overlapping ones, one of the resting ones pushed by a contact, a held one overlapping.
TEST(CrowdSolver, AStepListsTheBodiesItMovedOnce) {
    CrowdSolver solver;
    const uint32_t g = solver.FindOrAddGroup(&solver, RADIUS, LIFT, 6);
    const uint32_t held = solver.FindOrAddGroup(&solver, RADIUS, LIFT, 6, true);
    const uint32_t restingA = solver.AddBody(g, {-5.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, 6.0f, false, 0, nullptr);
    const uint32_t restingB = solver.AddBody(g, {5.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, 6.0f, false, 0, nullptr);
    const uint32_t pressedA = solver.AddBody(g, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, 6.0f, false, 0, nullptr);
    const uint32_t pressedB = solver.AddBody(g, {0.1f, 0.0f}, 0.0f, {0.0f, 0.0f}, 6.0f, false, 0, nullptr);
    solver.AddBody(held, {0.05f, 0.0f}, 0.0f, {0.0f, 0.0f}, 0.0f, false, 0, nullptr);
    solver.BeginStep();
    solver.AddContact(restingB, {1.0f, 0.0f}, 0.1f);
    solver.AddContact(pressedA, {-1.0f, 0.0f}, 0.1f);
    solver.Solve(0.02f);
    std::vector<uint32_t> moved = solver.MovedBodies();
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<uint32_t>{restingB, pressedA, pressedB}));
    EXPECT_EQ(solver.Position(restingA), glm::vec2(-5.0f, 0.0f));
}

class CrowdPlaneTest : public PhysicsScene {
protected:
    GameObject* Frame(const glm::vec3& at) {
        GameObject* frame = Object("crowd", at);
        return frame;
    }
    /// A gate: a trigger box whose hooks go to the log.
    GameObject* Gate(const glm::vec3& at, const glm::vec3& size) {
        GameObject* gate = Object("gate", at);
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        gate->AddComponent<ContactLog>()->log = &log;
        return gate;
    }
    /// A crowd body, as the crowd's template builds it, at `local` under `frame`.
    Rigidbody* CrowdBody(GameObject& frame, const glm::vec3& local, const std::string& name = "man",
                         int layer = 6) {
        GameObject* man = rt->GetWorld().CreateGameObject(name);
        man->SetLayer(layer);
        man->GetTransform().SetParent(&frame.GetTransform(), false);
        man->GetTransform().SetLocalPosition(local);
        auto* sphere = man->AddComponent<SphereCollider>();
        sphere->SetRadius(RADIUS);
        sphere->SetCenter({0.0f, RADIUS + LIFT, 0.0f});
        auto* rb = man->AddComponent<Rigidbody>();
        rb->SetDrag(6.0f);
        rb->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION | RigidbodyConstraints::FREEZE_POSITION_Y);
        rb->SetCrowdBody(true);
        return rb;
    }
    std::vector<Rigidbody*> Grid(GameObject& frame, int side, float spacing, int layer = 6) {
        std::vector<Rigidbody*> bodies;
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
                bodies.push_back(CrowdBody(frame,
                                           {(x - side / 2) * spacing, 0.0f, (z - side / 2) * spacing},
                                           "man" + std::to_string(bodies.size()), layer));
        return bodies;
    }
};

// A settled crowd of about 20 000 (packed a hair looser than a diameter) hit by 500 strays that
// the pull flings in from beyond its core: after five seconds all but 1 % of the bodies stand at
// least 90 % of a diameter from every other, and nobody was thrown past the pull's core.
TEST(CrowdSolver, TwentyThousandBodiesKeepTheirSpacing) {
    CrowdSolver solver;
    const uint32_t g = solver.FindOrAddGroup(&solver, RADIUS, LIFT, 6);
    const float spacing = 2.0f * RADIUS * 1.01f;
    const float packed = 37.4f;
    for (int x = -160; x <= 160; ++x)
        for (int z = -90; z <= 90; ++z) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f * static_cast<float>(z & 1)) * spacing,
                              static_cast<float>(z) * spacing * 0.8660254f);
            if (glm::length(p) < packed)
                solver.AddBody(g, p, 0.0f, {0.0f, 0.0f}, 6.0f, true, 0, nullptr);
        }
    const size_t settled = solver.BodyCount();
    ASSERT_GT(settled, 19000u);
    const float core = 0.6f * std::sqrt(static_cast<float>(settled + 500) / 3.1415927f);
    for (int i = 0; i < 500; ++i) {
        const float a = static_cast<float>(i) * 0.0125663706f;
        solver.AddBody(g, (core + 4.0f) * glm::vec2(std::cos(a), std::sin(a)), 0.0f, {0.0f, 0.0f}, 6.0f, true, 0,
                       nullptr);
    }
    const size_t N = solver.BodyCount();
    for (int step = 0; step < 250; ++step) {
        solver.BeginStep();
        solver.SetPull(g, 50.0f, core);
        solver.Solve(0.02f);
    }
    solver.BeginStep();
    size_t crowded = 0;
    float farthest = 0.0f;
    for (uint32_t b = 0; b < solver.BodyCount(); ++b) {
        const glm::vec2 p = solver.Position(b);
        farthest = std::max(farthest, glm::length(p));
        float nearest = 1e9f;
        solver.Query(g, p - 2.0f * RADIUS, p + 2.0f * RADIUS, [&](uint32_t o, glm::vec2 q) {
            if (o != b)
                nearest = std::min(nearest, glm::length(p - q));
        });
        crowded += nearest < 0.9f * 2.0f * RADIUS ? 1 : 0;
    }
    EXPECT_LT(crowded, N / 100) << "bodies closer than 90 % of a diameter";
    EXPECT_LT(farthest, core + 2.0f * RADIUS) << "the strays are back inside the pull's reach";
}

TEST_F(CrowdPlaneTest, BodiesOnThePlaneAreTheSolversAndMoveWithTheirFrame) {
    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    std::vector<Rigidbody*> bodies = Grid(*frame, 5, 0.6f);
    Steps(1);
    EXPECT_EQ(physics->CrowdPlaneBodyCount(), bodies.size());
    for (Rigidbody* rb : bodies)
        EXPECT_TRUE(rb->OnCrowdPlane());
    const glm::vec3 before = bodies[3]->GetTransform().LocalPosition();
    frame->GetTransform().SetPosition({2.0f, 0.0f, 30.0f});
    Steps(1);
    EXPECT_LT(glm::length(bodies[3]->GetTransform().LocalPosition() - before), 1e-3f)
        << "a moving frame carries its bodies: nothing happens in its own frame";
    EXPECT_NEAR(bodies[3]->Position().z, 30.0f + before.z, 1e-3f);
}

TEST_F(CrowdPlaneTest, ThePullGathersStraysAndTheCoreHoldsNone) {
    GameObject* frame = Frame({0.0f, 0.0f, 10.0f});
    frame->AddComponent<Pulling>()->core = 1.0f;
    Rigidbody* stray = CrowdBody(*frame, {6.0f, 0.0f, 0.0f});
    Rigidbody* inside = CrowdBody(*frame, {0.0f, 0.0f, -0.5f});
    Steps(100);
    EXPECT_LT(Flat(stray->Position(), frame->GetTransform().Position()), 1.6f);
    EXPECT_NEAR(inside->GetTransform().LocalPosition().z, -0.5f, 0.2f) << "no pull inside the core";
    EXPECT_NEAR(stray->Position().y, 0.0f, 1e-5f) << "heights are kept";

    stray->SetFollowsGroupPull(false);
    stray->GetTransform().SetLocalPosition({6.0f, 0.0f, 0.0f});
    Steps(50);
    EXPECT_NEAR(stray->GetTransform().LocalPosition().x, 6.0f, 1e-3f) << "a body that let go stays";
}

// Jumping (moved off its height) or taken from its parent: Bullet's. Back as soon as it stands
// on the plane again, with its velocity.
TEST_F(CrowdPlaneTest, BodiesLeavingThePlaneGoToBulletAndComeBack) {
    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    Rigidbody* rb = CrowdBody(*frame, {0.0f, 0.0f, 0.0f});
    Transform& t = rb->GetTransform();
    Steps(1);
    ASSERT_TRUE(rb->OnCrowdPlane());

    struct Case {
        const char* what;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"jump", [&] { t.SetLocalPosition({0.0f, 1.5f, 0.0f}); }, [&] { t.SetLocalPosition({0.0f, 0.0f, 0.0f}); }},
        {"unparented", [&] { t.SetParent(nullptr, true); }, [&] { t.SetParent(&frame->GetTransform(), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        Steps(1);
        EXPECT_FALSE(rb->OnCrowdPlane());
        EXPECT_EQ(physics->CrowdPlaneBodyCount(), 0u);
        c.back();
        Steps(2);
        EXPECT_TRUE(rb->OnCrowdPlane());
        EXPECT_EQ(physics->CrowdPlaneBodyCount(), 1u);
    }

    // Velocity crosses the hand-over both ways.
    rb->SetVelocity({3.0f, 0.0f, 0.0f});
    t.SetLocalPosition({t.LocalPosition().x, 1.0f, 0.0f});
    Steps(1);
    ASSERT_FALSE(rb->OnCrowdPlane());
    EXPECT_GT(rb->Velocity().x, 1.5f) << "Bullet carries on with the plane's velocity";
    t.SetLocalPosition({t.LocalPosition().x, 0.0f, 0.0f});
    Steps(2);
    ASSERT_TRUE(rb->OnCrowdPlane());
    EXPECT_GT(rb->Velocity().x, 0.3f) << "and the plane with Bullet's";
    EXPECT_GT(t.LocalPosition().x, 0.1f);
}

// A kinematic crowd body (the ones lined up on the stairs) is held on its parent's plane: it goes
// wherever its transform puts it, at any height, and nothing moves it; a free body of its crowd
// that it overlaps takes the whole push; it reports triggers and dynamic bodies, never a static
// solid (as a kinematic body in Bullet); taken from its parent it is Bullet's, under another
// parent it is held there at once, and made dynamic again it is the solver's.
TEST_F(CrowdPlaneTest, KinematicCrowdBodiesAreHeldWhereTheirTransformsPutThem) {
    Gate({0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 1.0f});
    GameObject* post = Object("post", {3.0f, 1.0f, 0.0f});
    post->AddComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    post->AddComponent<ContactLog>()->log = &log;
    GameObject* ball = Object("ball", {-3.0f, RADIUS + LIFT, 0.0f}, 8);
    ball->AddComponent<SphereCollider>()->SetRadius(RADIUS);
    auto* ballBody = ball->AddComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    ball->AddComponent<ContactLog>()->log = &log;

    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    frame->AddComponent<Pulling>();
    Rigidbody* held = CrowdBody(*frame, {0.0f, 0.0f, 0.0f}, "held");
    held->SetKinematic(true);
    held->Owner().AddComponent<ContactLog>()->log = &log;
    Rigidbody* free = CrowdBody(*frame, {0.1f, 0.0f, 0.0f}, "free");
    Steps(1);
    ASSERT_TRUE(held->OnCrowdPlane());
    ASSERT_TRUE(free->OnCrowdPlane());
    Transform& t = held->GetTransform();
    Steps(20);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.0f)) << "neither the pull nor the free body moves it";
    EXPECT_GE(Flat(held->Position(), free->Position()), 2.0f * RADIUS * 0.9f) << "the free body gave way";

    // Up a stair and along, as a tween would: still held, at every height.
    for (int step = 0; step < 100; ++step) {
        t.SetLocalPosition({0.0f, 0.5f + 0.01f * static_cast<float>(step), 0.08f * static_cast<float>(step)});
        Steps(1);
        ASSERT_TRUE(held->OnCrowdPlane()) << step;
        EXPECT_EQ(t.LocalPosition().z, 0.08f * static_cast<float>(step));
    }
    EXPECT_EQ(Count(log, "gate enter held"), 1);
    EXPECT_EQ(Count(log, "gate exit held"), 1);
    // Across the post, a static solid, and onto the ball, a dynamic body.
    for (int step = 0; step <= 60; ++step) {
        t.SetLocalPosition({-3.0f + 0.1f * static_cast<float>(step), RADIUS + LIFT - RADIUS - LIFT, 0.0f});
        Steps(1);
    }
    EXPECT_EQ(Count(log, "post hit held"), 0) << "a kinematic body and a static one never meet";
    EXPECT_EQ(Count(log, "held hit post"), 0);
    EXPECT_EQ(Count(log, "ball hit held"), 1);
    EXPECT_EQ(Count(log, "held hit ball"), 1);

    // Handed over: off its parent to Bullet, under another one held at once.
    t.SetParent(nullptr, true);
    Steps(1);
    EXPECT_FALSE(held->OnCrowdPlane());
    GameObject* stair = Frame({0.0f, 0.0f, 20.0f});
    t.SetParent(&stair->GetTransform(), true);
    Steps(1);
    EXPECT_TRUE(held->OnCrowdPlane());
    t.SetParent(&frame->GetTransform(), false);
    t.SetLocalPosition({2.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(held->OnCrowdPlane());
    held->SetKinematic(false);
    Steps(30);
    ASSERT_TRUE(held->OnCrowdPlane());
    EXPECT_LT(t.LocalPosition().x, 1.5f) << "dynamic again: the pull moves it";
}

// Bodies landed on a raised deck of their frame (the chest's heap at the stairs' top) stand on
// the plane at their own height once nothing moves them from outside: kept apart there, the deck
// under their feet touching nobody, a wall at their height still stopping them and reporting
// each hit once.
TEST_F(CrowdPlaneTest, BodiesRestingAboveTheirFramesPlaneStandOnItAtTheirHeight) {
    constexpr float DECK = 2.0f;
    GameObject* deck = Object("deck", {0.0f, DECK - 0.5f, 0.0f});
    deck->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    deck->AddComponent<ContactLog>()->log = &log;
    GameObject* wall = Object("wall", {0.0f, DECK + 1.0f, 3.0f});
    wall->AddComponent<BoxCollider>()->SetSize({20.0f, 2.0f, 1.0f});
    wall->AddComponent<ContactLog>()->log = &log;
    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    Rigidbody* runner = CrowdBody(*frame, {0.0f, DECK, 0.0f}, "runner");
    Rigidbody* twin = CrowdBody(*frame, {0.05f, DECK, 0.0f}, "twin");
    Steps(2);
    ASSERT_TRUE(runner->OnCrowdPlane());
    ASSERT_TRUE(twin->OnCrowdPlane());
    for (int step = 0; step < 100; ++step) {
        runner->AddForce({0.0f, 0.0f, 30.0f}, ForceMode::Acceleration);
        Steps(1);
    }
    ASSERT_TRUE(runner->OnCrowdPlane());
    EXPECT_NEAR(runner->Position().y, DECK, 1e-5f) << "its height is kept";
    EXPECT_LT(runner->Position().z, 2.5f - RADIUS + 0.05f) << "the wall's face is at z = 2.5";
    EXPECT_GT(runner->Position().z, 2.0f);
    EXPECT_GE(Flat(runner->Position(), twin->Position()), 2.0f * RADIUS * 0.9f) << "kept apart";
    EXPECT_EQ(Count(log, "wall hit runner"), 1);
    EXPECT_EQ(Count(log, "deck hit runner"), 0) << "the deck is under their feet";
    EXPECT_EQ(Count(log, "deck hit twin"), 0);

    // Moved off that height it is Bullet's again, and back at the new one once left there.
    twin->GetTransform().SetLocalPosition(twin->GetTransform().LocalPosition() + glm::vec3(0.0f, 0.5f, 0.0f));
    Steps(1);
    EXPECT_FALSE(twin->OnCrowdPlane());
    Steps(2);
    EXPECT_TRUE(twin->OnCrowdPlane());
    EXPECT_NEAR(twin->Position().y, DECK + 0.5f, 1e-5f);
}

// A crowd running through a gate's trigger: one enter and one exit per body, also for a body
// that jumps (goes to Bullet and back) while inside.
TEST_F(CrowdPlaneTest, TriggersSeeEachBodyEnterAndLeaveOnce) {
    Gate({0.0f, 1.0f, 5.0f}, {20.0f, 2.0f, 2.0f});
    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    std::vector<Rigidbody*> bodies = Grid(*frame, 4, 0.6f);
    Rigidbody* jumper = bodies[5];
    bool jumped = false;
    for (int step = 0; step < 120; ++step) {
        frame->GetTransform().SetPosition({0.0f, 0.0f, step * 0.1f});
        Steps(1);
        const bool inside = std::abs(jumper->Position().z - 5.0f) < 0.5f;
        if (inside && !jumped) {
            jumped = true;
            jumper->GetTransform().SetLocalPosition(jumper->GetTransform().LocalPosition() + glm::vec3(0, 0.3f, 0));
            Steps(1);
            EXPECT_FALSE(jumper->OnCrowdPlane());
            jumper->GetTransform().SetLocalPosition(jumper->GetTransform().LocalPosition() * glm::vec3(1, 0, 1));
        }
    }
    ASSERT_TRUE(jumped);
    for (Rigidbody* rb : bodies) {
        EXPECT_EQ(Count(log, "gate enter " + rb->Owner().Name()), 1);
        EXPECT_EQ(Count(log, "gate exit " + rb->Owner().Name()), 1);
    }
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.rfind("gate enter", 0) == 0; }), 16);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.rfind("gate exit", 0) == 0; }), 16);
}

// A wall stops the bodies pulled into it, and each one that touches it is one hit on both sides.
TEST_F(CrowdPlaneTest, AWallStopsTheBodiesAndReportsEachOnce) {
    GameObject* wall = Object("wall", {0.0f, 1.0f, 3.0f});
    wall->AddComponent<BoxCollider>()->SetSize({20.0f, 2.0f, 1.0f});
    wall->AddComponent<ContactLog>()->log = &log;
    GameObject* frame = Frame({0.0f, 0.0f, 0.0f});
    Rigidbody* runner = CrowdBody(*frame, {0.0f, 0.0f, 0.0f}, "runner");
    runner->Owner().AddComponent<ContactLog>()->log = &log;
    for (int step = 0; step < 100; ++step) {
        runner->AddForce({0.0f, 0.0f, 30.0f}, ForceMode::Acceleration);
        Steps(1);
    }
    EXPECT_LT(runner->Position().z, 2.5f - RADIUS + 0.05f) << "the wall's face is at z = 2.5";
    EXPECT_GT(runner->Position().z, 2.0f);
    EXPECT_EQ(Count(log, "wall hit runner"), 1);
    EXPECT_EQ(Count(log, "runner hit wall"), 1);
}

// Fights: the crowd's bodies meet a Bullet body of another group and bodies of another crowd
// (each on a layer that collides with the crowd's), one contact each per touch.
TEST_F(CrowdPlaneTest, BodiesOfOtherGroupsTouchTheCrowdOncePerContact) {
    GameObject* crowd = Frame({0.0f, 0.0f, 0.0f});
    Rigidbody* ours = CrowdBody(*crowd, {0.0f, 0.0f, 0.0f}, "ours");
    ours->Owner().AddComponent<ContactLog>()->log = &log;
    // An enemy body simulated by Bullet, rolling in along z.
    GameObject* enemy = Object("enemy", {0.0f, RADIUS + LIFT, 3.0f}, 8);
    enemy->AddComponent<SphereCollider>()->SetRadius(RADIUS);
    auto* enemyBody = enemy->AddComponent<Rigidbody>();
    enemyBody->SetUseGravity(false);
    enemy->AddComponent<ContactLog>()->log = &log;
    // A body of another crowd, coming in along x.
    GameObject* other = Frame({3.0f, 0.0f, 0.0f});
    Rigidbody* theirs = CrowdBody(*other, {0.0f, 0.0f, 0.0f}, "theirs", 8);
    theirs->Owner().AddComponent<ContactLog>()->log = &log;
    Steps(1);
    ASSERT_TRUE(theirs->OnCrowdPlane());
    enemyBody->SetVelocity({0.0f, 0.0f, -4.0f});
    for (int step = 0; step < 60; ++step) {
        theirs->AddForce({-30.0f, 0.0f, 0.0f}, ForceMode::Acceleration);
        Steps(1);
    }
    EXPECT_EQ(Count(log, "ours hit enemy"), 1);
    EXPECT_EQ(Count(log, "enemy hit ours"), 1);
    EXPECT_EQ(Count(log, "ours hit theirs"), 1);
    EXPECT_EQ(Count(log, "theirs hit ours"), 1);
    EXPECT_GT(Flat(ours->Position(), theirs->Position()), 2.0f * RADIUS * 0.9f) << "they do not pass through";
}

} // namespace physics_test
