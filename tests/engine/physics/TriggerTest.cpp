// Trigger pairs: one enter when an overlap starts, one exit when it stops, for sphere and box
// triggers and for every way a collider can move through them.

#include "PhysicsTestScene.h"

using namespace physics_test;

namespace {

enum class TriggerShape { Sphere, Box };
enum class Mover { KinematicBody, DynamicBody, StaticCollider };

struct TriggerCase {
    const char* name;
    TriggerShape shape;
    Mover mover;
    bool boxRunner = false;
};

class TriggerPasses : public PhysicsScene, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPasses, OneEnterAndOneExitPerOverlap) {
    const TriggerCase& c = GetParam();
    GameObject* gate = Object("gate", {0, 0, 5});
    if (c.shape == TriggerShape::Sphere)
        Sphere(gate, 1.0f, true);
    else
        Box(gate, {2, 2, 2}, true);
    Listen(gate);

    GameObject* runner = Object("runner", {0, 0, 0});
    if (c.boxRunner)
        Box(runner, {0.5f, 0.5f, 0.5f});
    else
        Sphere(runner, 0.25f);
    if (c.mover == Mover::KinematicBody)
        Body(runner, true);
    else if (c.mover == Mover::DynamicBody)
        Body(runner, false, false);
    Listen(runner);

    // Through the trigger and out of the far side, 0.1 units per step, twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 100; ++i) {
            runner->GetTransform().SetPosition({0, 0, i * 0.1f});
            Steps(1);
        }
        runner->GetTransform().SetPosition({0, 0, -2});
        Steps(1);
    }
    EXPECT_EQ(Count(log, "gate enter runner"), 2) << c.name;
    EXPECT_EQ(Count(log, "gate exit runner"), 2) << c.name;
    EXPECT_EQ(Count(log, "runner enter gate"), 2) << c.name;
    EXPECT_EQ(Count(log, "runner exit gate"), 2) << c.name;
    EXPECT_EQ(Count(log, "gate hit runner"), 0) << "triggers never report collisions";
    // Enter and exit alternate.
    std::vector<std::string> gateEvents;
    for (auto& e : log)
        if (e.rfind("gate ", 0) == 0)
            gateEvents.push_back(e);
    ASSERT_EQ(gateEvents.size(), 4u);
    EXPECT_EQ(gateEvents[0], "gate enter runner");
    EXPECT_EQ(gateEvents[1], "gate exit runner");
    EXPECT_EQ(gateEvents[2], "gate enter runner");
    EXPECT_EQ(gateEvents[3], "gate exit runner");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPasses,
    ::testing::Values(TriggerCase{"sphere/kinematic", TriggerShape::Sphere, Mover::KinematicBody},
                      TriggerCase{"sphere/dynamic", TriggerShape::Sphere, Mover::DynamicBody},
                      TriggerCase{"sphere/static", TriggerShape::Sphere, Mover::StaticCollider},
                      TriggerCase{"box/kinematic", TriggerShape::Box, Mover::KinematicBody},
                      TriggerCase{"box/dynamic", TriggerShape::Box, Mover::DynamicBody},
                      TriggerCase{"box/static", TriggerShape::Box, Mover::StaticCollider},
                      TriggerCase{"box/kinematic box", TriggerShape::Box, Mover::KinematicBody, true},
                      TriggerCase{"sphere/dynamic box", TriggerShape::Sphere, Mover::DynamicBody, true},
                      TriggerCase{"box/static box", TriggerShape::Box, Mover::StaticCollider, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '/' || ch == ' ')
                ch = '_';
        return n;
    });

using TriggerTest = PhysicsScene;

TEST_F(TriggerTest, StayingInsideGivesNoFurtherCalls) {
    GameObject* pad = Object("pad", {0, 0, 0});
    Box(pad, {4, 1, 4}, true);
    Listen(pad);
    GameObject* man = Object("man", {0, 0, 0});
    Sphere(man, 0.25f);
    Body(man, true);
    for (int i = 0; i < 50; ++i) {
        man->GetTransform().SetPosition({std::sin(i * 0.3f), 0, std::cos(i * 0.3f)});
        Steps(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pad enter man"}));
}

// Moving bodies are filed in the broadphase in boxes looser than their shapes, so small steps
// keep their box; the enter and the exit must still come at the very step the shapes begin and
// stop overlapping. A sphere of radius 0.25 walks 0.04 a step through a box trigger whose faces
// stand at z = 4 and z = 6: it overlaps from z = 3.78 (step 94) to z = 6.22 (step 155).
TEST_F(TriggerTest, SmallStepsEnterAndLeaveAtTheStepTheShapesMeetAndPart) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        log.clear();
        GameObject* gate = Object("gate", {0, 0, 5});
        Box(gate, {2, 2, 2}, true);
        Listen(gate);
        GameObject* runner = Object("runner", {0, 0, 0.02f});
        Sphere(runner, 0.25f);
        Body(runner, kinematic, false);
        int entered = -1, left = -1;
        for (int i = 0; i <= 200; ++i) {
            runner->GetTransform().SetPosition({0, 0, 0.02f + 0.04f * static_cast<float>(i)});
            const size_t before = log.size();
            Steps(1);
            for (size_t k = before; k < log.size(); ++k) {
                if (log[k] == "gate enter runner")
                    entered = i;
                if (log[k] == "gate exit runner")
                    left = i;
            }
        }
        EXPECT_EQ(entered, 94);
        EXPECT_EQ(left, 156);
        rt->GetWorld().Destroy(gate);
        rt->GetWorld().Destroy(runner);
        Steps(1);
    }
}

TEST_F(TriggerTest, DynamicBodyFallingThroughATriggerPassesIt) {
    GameObject* zone = Object("zone", {0, 0, 0});
    Box(zone, {4, 1, 4}, true);
    Listen(zone);
    GameObject* ball = Object("ball", {0, 3, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    Steps(120);
    EXPECT_LT(ball->GetTransform().Position().y, -3.0f) << "a trigger does not hold a body up";
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball", "zone exit ball"}));
}

// A body that comes to rest inside a trigger and falls asleep there is still inside it: Bullet
// stops testing a pair when neither side is awake, which must not read as the overlap ending.
TEST_F(TriggerTest, ABodyAsleepInsideATriggerStaysInsideUntilItLeaves) {
    GameObject* floor = Object("floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject* zone = Object("zone", {0, 1, 0});
    Box(zone, {4, 2, 4}, true);
    Listen(zone);
    GameObject* ball = Object("ball", {0, 1, 0});
    Sphere(ball, 0.25f);
    Rigidbody* body = Body(ball);
    body->SetSleepingAllowed(true);
    for (int i = 0; i < 600 && !body->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(body->IsSleeping()) << "the ball should come to rest on the floor";
    Steps(50);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball"}));
    ball->GetTransform().SetPosition({8, 1, 0});
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball", "zone exit ball"}));
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
    GameObject* a = Object("a", {0, 0, 0});
    Box(a, {2, 2, 2}, true);
    Listen(a);
    GameObject* b = Object("b", {0.5f, 0, 0});
    Box(b, {2, 2, 2});
    Listen(b);
    Steps(10);
    EXPECT_TRUE(log.empty()) << "neither side ever moved";
}

// Two gates side by side, the runner arriving between them off-centre: both are entered in the
// same step, and the one nearer the runner's centre is told first, whichever was made first and
// wherever the broadphase filed them. Gates that each act only if the runner is free rely on it.
struct SideBySide {
    const char* name;
    bool leftFirst;  // the left gate is made before the right one
    float runnerX;   // where the runner arrives
    const char* expectedFirst;
};

class GatePair : public PhysicsScene, public ::testing::WithParamInterface<SideBySide> {};

TEST_P(GatePair, TheNearerGateIsToldFirst) {
    const SideBySide& c = GetParam();
    GameObject* runner = Object("runner", {c.runnerX, 0, -5});
    Sphere(runner, 1.5f);
    Body(runner, true);
    auto gate = [&](const char* name, float x) {
        GameObject* g = Object(name, {x, 0, 0});
        Box(g, {6, 4, 0.5f}, true);
        Listen(g);
    };
    if (c.leftFirst) {
        gate("left", -3.0f);
        gate("right", 3.0f);
    } else {
        gate("right", 3.0f);
        gate("left", -3.0f);
    }
    Steps(2);
    ASSERT_TRUE(log.empty());
    runner->GetTransform().SetPosition({c.runnerX, 0, 0});
    Steps(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::string(c.expectedFirst) + " enter runner");
}

INSTANTIATE_TEST_SUITE_P(Cases, GatePair,
                         ::testing::Values(SideBySide{"LeftMadeFirst_RunnerLeft", true, -0.4f, "left"},
                                           SideBySide{"LeftMadeFirst_RunnerRight", true, 0.4f, "right"},
                                           SideBySide{"RightMadeFirst_RunnerLeft", false, -0.4f, "left"},
                                           SideBySide{"RightMadeFirst_RunnerRight", false, 0.4f, "right"}),
                         [](const ::testing::TestParamInfo<SideBySide>& info) { return std::string(info.param.name); });

} // namespace
