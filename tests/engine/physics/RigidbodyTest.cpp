// Rigid bodies: gravity, forces by mode, drag, constraints, kinematic moves, bad input.

#include <cmath>

#include "PhysicsTestScene.h"

#include "engine/log/Log.h"

using namespace physics_test;

namespace {

using RigidbodyTest = PhysicsScene;

/// Pushes its body with a fixed vector every physics step.
struct Pusher : Component {
    Rigidbody* body = nullptr;
    glm::vec3 push{0.0f};
    ForceMode mode = ForceMode::Force;
    // Runs once per physics step, so a push is repeated 50 times in a simulated second at the
    // default step.
    void FixedUpdate() override { body->AddForce(push, mode); }
};

struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedSpeedAfterOneSecond; // pushing with 2 units every step of 0.02 s for 1 s
};

class ForceModes : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// Gravity is off and nothing else touches the body, so its speed comes from the pushes alone.
// Continuous modes scale with the step length: Force on mass 0.5 gives 2 / 0.5 × 0.02 × 50 = 4.
// Instant modes do not: Impulse on mass 4 gives 2 / 4 × 50 = 25, and VelocityChange gives 2 × 50 =
// 100.
TEST_P(ForceModes, SpeedAfterOneSecondOfPushing) {
    const ForceCase& c = GetParam();
    GameObject* go = Object("body", {0, 10, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetMass(c.mass);
    auto* p = go->AddComponent<Pusher>();
    p->body = rb;
    p->push = {2, 0, 0};
    p->mode = c.mode;
    Steps(50);
    // The tolerance is relative, 0.1 % of the expected speed, because the cases range from 0.2 to
    // 100.
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeedAfterOneSecond, 1e-3f * c.expectedSpeedAfterOneSecond);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(
        // Acceleration ignores the mass: the same speed for every mass.
        ForceCase{ForceMode::Acceleration, 0.5f, 2.0f}, ForceCase{ForceMode::Acceleration, 1.0f, 2.0f},
        ForceCase{ForceMode::Acceleration, 10.0f, 2.0f},
        // Force divides by it.
        ForceCase{ForceMode::Force, 0.5f, 4.0f}, ForceCase{ForceMode::Force, 10.0f, 0.2f},
        // Impulses and velocity changes act at once, every step.
        ForceCase{ForceMode::Impulse, 4.0f, 25.0f}, ForceCase{ForceMode::VelocityChange, 4.0f, 100.0f}));

TEST_F(RigidbodyTest, FallsUnderGravityWhenAskedOnly) {
    GameObject* a = Object("a", {0, 100, 0});
    Sphere(a, 0.25f);
    Rigidbody* falling = Body(a);
    GameObject* b = Object("b", {10, 100, 0});
    Sphere(b, 0.25f);
    Body(b, false, false);
    Steps(50);
    // One second of semi-implicit Euler at 0.02 s: v = g, y drop = g × (1 + 0.02) / 2.
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
    // Each step moves by the speed already updated in that step, so the drop is 9.81 × 0.02² × (1
    // + 2 + ... + 50) = 9.81 × 0.51, about 5.0 units.
    EXPECT_NEAR(a->GetTransform().Position().y, 100.0f - 9.81f * 0.51f, 1e-2f);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().y, 100.0f);

    // Changed while the body is already falling: under the old gravity ten more steps would add
    // about 1.96 to the speed, far beyond the tolerance below.
    physics->SetGravity({0, 0, 0});
    glm::vec3 v = falling->Velocity();
    Steps(10);
    EXPECT_NEAR(falling->Velocity().y, v.y, 1e-4f) << "gravity can be changed at run time";
}

TEST_F(RigidbodyTest, RollsOffTheEndOfTheRoadAndFalls) {
    GameObject* road = Object("road", {0, -0.5f, 10});
    Box(road, {12, 1, 20}); // top at y = 0, ends at z = 20
    GameObject* man = Object("man", {0, 0.25f, 15});
    Sphere(man, 0.25f);
    Rigidbody* rb = Body(man);
    // Without rotation the sphere slides along the road instead of rolling.
    rb->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION);
    // Half a second of rest first, to show that the road carries the body before the pull starts.
    Steps(25);
    EXPECT_NEAR(man->GetTransform().Position().y, 0.25f, 0.02f) << "the road holds it up";
    auto* p = man->AddComponent<Pusher>(); // pulled along the road as the crowd pulls its men
    p->body = rb;
    p->push = {0, 0, 10};
    p->mode = ForceMode::Acceleration;
    // Two seconds at 10 units/s²: friction aside, the 5 units to the edge take one second, which
    // leaves about one second of falling. The limits below are loose enough to allow for some
    // friction.
    Steps(100);
    EXPECT_GT(man->GetTransform().Position().z, 20.0f);
    EXPECT_LT(man->GetTransform().Position().y, -2.0f) << "it fell off the end";
    EXPECT_LT(rb->Velocity().y, -3.0f);
}

TEST_F(RigidbodyTest, DragSlowsAsOneOverOnePlusStepTimesDrag) {
    GameObject* go = Object("slow", {0, 0, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetDrag(5.0f);
    rb->SetVelocity({10, 0, 0});
    Steps(10);
    // Each step divides the speed by 1 + 0.02 × 5 = 1.1, so ten steps take 10 down to 10 / 1.1^10,
    // about 3.86.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(1.0f / (1.0f + STEP * 5.0f), 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesIgnoreForcesAndContacts) {
    GameObject* go = Object("locked", {0, 5, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go);
    // The flags combine as bits. Z stays free as the control: the same push has to move the body
    // there, by about 1.5 units in one second, which proves that the forces were really applied.
    rb->SetConstraints(RigidbodyConstraints::FREEZE_POSITION_Y | RigidbodyConstraints::FREEZE_POSITION_X);
    auto* p = go->AddComponent<Pusher>();
    p->body = rb;
    p->push = {3, 3, 3};
    p->mode = ForceMode::Acceleration;
    Steps(50);
    glm::vec3 pos = go->GetTransform().Position();
    EXPECT_FLOAT_EQ(pos.x, 0.0f);
    EXPECT_FLOAT_EQ(pos.y, 5.0f) << "gravity too";
    EXPECT_GT(pos.z, 1.0f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    GameObject* go = Object("tp", {0, 0, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    // By now the body has drifted to x = 0.1; the new position replaces that as well as z.
    go->GetTransform().SetPosition({0, 0, 50});
    Steps(1);
    EXPECT_NEAR(go->GetTransform().Position().z, 50.0f, 1e-5f);
    // One step of travel from the new x = 0, so 0.02. A result of 0.12 would mean that the old
    // body position had survived the teleport.
    EXPECT_NEAR(go->GetTransform().Position().x, 1.0f * STEP, 1e-5f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ChildBodiesAreCarriedWhenTheirParentMoves) {
    GameObject* group = Object("group", {0, 0, 0});
    GameObject* man = Object("man", {1, 0, 0});
    man->GetTransform().SetParent(&group->GetTransform());
    Sphere(man, 0.25f);
    Body(man, false, false);
    // Lets the body be simulated once at its first place, so that the group's move has to carry a
    // body that already exists in the physics world.
    Steps(1);
    group->GetTransform().SetPosition({0, 0, 10});
    Steps(1);
    EXPECT_NEAR(man->GetTransform().Position().z, 10.0f, 1e-4f);
    // The local offset must stay as it was: a body writing its old world position back would show
    // up here or in z.
    EXPECT_NEAR(man->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
}

// The wall's face starts at x = 0.5 and the ball's near side at 0.75, so contact comes after about
// five moves of 0.05. The target is set anew before each step.
TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
    GameObject* wall = Object("wall", {0, 0, 0});
    Box(wall, {1, 2, 4});
    Rigidbody* pusher = Body(wall, true);
    GameObject* ball = Object("ball", {1.0f, 0, 0});
    Sphere(ball, 0.25f);
    Body(ball, false, false);
    for (int i = 1; i <= 25; ++i) {
        pusher->MovePosition({i * 0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(wall->GetTransform().Position().x, 1.25f, 1e-5f) << "the transform follows the move";
    // 1.25 + 0.5 is the wall's final face. The ball's centre must be at least 0.2 beyond it,
    // slightly less than its radius of 0.25, which leaves room for a small overlap in the contact.
    EXPECT_GT(ball->GetTransform().Position().x, 1.25f + 0.5f + 0.2f)
        << "the ball was pushed ahead of the wall";
}

TEST_F(RigidbodyTest, NonFiniteInputIsRejectedWithOneErrorEach) {
    GameObject* go = Object("guarded", {1, 2, 3});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go, false, false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    glm::vec3 pos = go->GetTransform().Position();
    const float nan = std::nanf("");
    const float inf = INFINITY;

    // Opened after the valid setup, so that the count covers the eight bad calls below, one error
    // for each.
    LogCapture capture;
    rb->AddForce({nan, 0, 0}, ForceMode::Force);
    rb->AddForce({0, inf, 0}, ForceMode::Acceleration);
    rb->AddForce({0, 0, -inf}, ForceMode::Impulse);
    rb->SetVelocity({nan, nan, nan});
    rb->SetAngularVelocity({inf, 0, 0});
    rb->MovePosition({0, nan, 0});
    rb->AddTorque({nan, 0, 0});
    rb->SetMass(nan);
    EXPECT_EQ(capture.Count(LogLevel::Error), 8u);
    EXPECT_TRUE(capture.Contains("AddForce"));
    // The message has to name the object as well as the call, so that the faulty caller can be
    // found.
    EXPECT_TRUE(capture.Contains("guarded"));

    // Rejected values must leave the state untouched: the velocity set earlier, no spin, and the
    // mass of 1 that the body started with.
    EXPECT_EQ(rb->Velocity(), glm::vec3(1, 0, 0));
    EXPECT_EQ(rb->AngularVelocity(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    Steps(1);
    glm::vec3 after = go->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    // The body moves on by 1 × 0.02 as if the bad calls had not been made, so no rejected force is
    // left waiting for the next step.
    EXPECT_NEAR(after.x, pos.x + STEP, 1e-5f);
    EXPECT_FLOAT_EQ(after.y, pos.y);
    EXPECT_EQ(capture.Count(LogLevel::Error), 8u) << "nothing else went wrong later";
}

TEST_F(RigidbodyTest, SleepingIsOffByDefaultAndCanBeAllowed) {
    GameObject* floor = Object("floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject* a = Object("awake", {0, 0.25f, 0});
    Sphere(a, 0.25f);
    Rigidbody* awake = Body(a);
    GameObject* b = Object("sleepy", {3, 0.25f, 0});
    Sphere(b, 0.25f);
    Rigidbody* sleepy = Body(b);
    sleepy->SetSleepingAllowed(true);
    // Six seconds at rest on the floor, ample time for the body that may sleep to do so; the other
    // one lies there under the same conditions.
    Steps(300);
    EXPECT_FALSE(awake->IsSleeping());
    EXPECT_TRUE(sleepy->IsSleeping());
    // A change of 5 units/s covers about 0.2 units in two steps, so the limit of 0.1 below allows
    // for friction.
    sleepy->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Steps(2);
    EXPECT_FALSE(sleepy->IsSleeping()) << "a push wakes it";
    EXPECT_GT(b->GetTransform().Position().z, 0.1f);
}

} // namespace

namespace {

using ChildColliderTest = PhysicsScene;

TEST_F(ChildColliderTest, CollidersOnChildrenRideWithTheBodyAndNeverPushIt) {
    GameObject* man = Object("man", {0, 5, 0});
    Sphere(man, 0.25f);
    Rigidbody* rb = Body(man, false, false);
    GameObject* shield = Object("shield", {0, 5, 0.2f});
    shield->GetTransform().SetParent(&man->GetTransform());
    Box(shield, {1, 1, 0.2f}); // overlaps the man's own sphere
    GameObject* sensor = Object("sensor", {0, 5, 0});
    sensor->GetTransform().SetParent(&man->GetTransform());
    Sphere(sensor, 0.5f, true);
    Listen(sensor);
    GameObject* pad = Object("pad", {0, 5, 10});
    Box(pad, {4, 4, 1}, true);
    Steps(10);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 1e-5f) << "its own child does not push it";
    rb->SetVelocity({0, 0, 10});
    // 60 steps of 0.2 cover 12 units. The pad spans z = 9.5 to 10.5 and the sensor has radius 0.5,
    // so it enters near z = 9, leaves near z = 11 and is clear of the pad at the end.
    Steps(60);
    EXPECT_GT(man->GetTransform().Position().z, 10.0f);
    EXPECT_NEAR(shield->GetTransform().Position().z, man->GetTransform().Position().z + 0.2f, 1e-4f);
    EXPECT_EQ(Count(log, "sensor enter pad"), 1) << "a trigger on a child moves with the body";
    EXPECT_EQ(Count(log, "sensor exit pad"), 1);
    EXPECT_NEAR(rb->Velocity().z, 10.0f, 1e-3f) << "nothing slowed it down";
    EXPECT_NEAR(rb->Position().z, man->GetTransform().Position().z, 1e-5f);
}

} // namespace

namespace {

using StepLengthTest = PhysicsScene;

TEST_F(StepLengthTest, EachStepAdvancesByItsOwnLength) {
    // The adaptive step switches between 1/50, 1/35 and 1/25 s while the game runs.
    GameObject* go = Object("faller", {0, 100, 0});
    Sphere(go, 0.25f);
    Rigidbody* rb = Body(go);
    rb->SetDrag(1.0f);
    // Repeats the body's velocity update by hand, one step at a time. The first two steps give
    // -0.1962 and then -0.1962 / 1.02 - 0.1962, about -0.3886.
    float expected = 0.0f;
    const float steps[] = {0.02f, 0.028571429f, 0.04f};
    for (float dt : steps) {
        rt->GetTime().SetFixedDeltaTime(dt);
        for (int i = 0; i < 10; ++i) {
            // The frame is as long as the current fixed step, so each call runs one step; the step
            // count below confirms it with 3 × 10 = 30.
            rt->RunFrames(1, dt);
            expected = expected / (1.0f + dt * 1.0f) - 9.81f * dt; // drag, then this step's gravity
        }
    }
    EXPECT_EQ(rt->GetTime().FixedStepCount(), 30);
    EXPECT_NEAR(rb->Velocity().y, expected, 2e-3f * std::abs(expected));
}

} // namespace

namespace {

TEST_F(ChildColliderTest, ABodyShapedOnlyByAChildColliderIsReported) {
    // Opened before the objects are made, so a warning counts whether it comes from the setup or
    // from the step.
    LogCapture capture;
    GameObject* man = Object("man", {0, 5, 0});
    GameObject* mesh = Object("mesh", {0, 5, 0});
    mesh->GetTransform().SetParent(&man->GetTransform());
    // The only collider sits on the child, while the body goes on the parent.
    mesh->AddComponent<SphereCollider>();
    Body(man);
    Steps(1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains("'man' has no collider of its own"));
}

} // namespace
