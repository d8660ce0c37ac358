// The layer collision matrix (contacts and triggers) and ray casts with a layer mask.

#include "PhysicsTestScene.h"

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"

using namespace physics_test;

namespace {

// Checks which colliders may meet and which a ray may find, both decided by layer. One
// parameterised test drops a ball through a trigger zone onto a ground box, once per row of layers
// and ignored pair. The later tests change the layers or the ignored pairs while bodies already
// touch, then cast rays with bit masks, trigger options and unusable input. Each scene is built
// first and stepped next, so a change has a physics step behind it before its outcome is read from
// the hook log, a transform or a RaycastHit.
struct LayerCase {
    int bodyLayer;
    int groundLayer;
    int ignoreA; // the pair told to ignore each other, or -1
    int ignoreB;
    bool collides;
};

class LayerMatrix : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

// The ground's top is at y = 0 and the zone spans y = 1.5 to 2.5, so a ball starting at y = 4 has
// to cross the whole zone before it lands. One fall therefore covers both triggers and solid
// contacts.
TEST_P(LayerMatrix, FiltersContactsAndTriggers) {
    const LayerCase& c = GetParam();
    // A row with -1 leaves the matrix untouched and so tests its default, in which layers collide.
    if (c.ignoreA >= 0)
        physics->IgnoreLayerCollision(c.ignoreA, c.ignoreB);

    GameObject* ground = Object("ground", {0, -0.5f, 0}, c.groundLayer);
    Box(ground, {10, 1, 10});
    Listen(ground);
    GameObject* zone = Object("zone", {0, 2, 0}, c.groundLayer);
    Box(zone, {10, 1, 10}, true);
    Listen(zone);
    GameObject* ball = Object("ball", {0, 4, 0}, c.bodyLayer);
    Sphere(ball, 0.25f);
    Body(ball);
    Listen(ball);
    Steps(60);

    float y = ball->GetTransform().Position().y;
    if (c.collides) {
        EXPECT_NEAR(y, 0.25f, 0.05f) << "rests on the ground";
        // The listener's name comes first in a log entry, so one touch must show up once from
        // either side.
        EXPECT_EQ(Count(log, "ball hit ground"), 1);
        EXPECT_EQ(Count(log, "ground hit ball"), 1);
        EXPECT_EQ(Count(log, "zone enter ball"), 1);
        EXPECT_EQ(Count(log, "zone exit ball"), 1);
    } else {
        EXPECT_LT(y, -1.0f) << "fell through the ground";
        // The streamed message is evaluated only when the check fails, that is when the log has an
        // entry, so front() is not called on an empty log.
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// The rows cover the pair given in either order, a different pair (6 and 8) that must leave 6
// against 3 alone, a layer ignoring itself, and 31, the highest layer.
INSTANTIATE_TEST_SUITE_P(Physics, LayerMatrix,
                         ::testing::Values(LayerCase{0, 0, -1, -1, true}, LayerCase{6, 3, -1, -1, true},
                                           LayerCase{6, 3, 6, 3, false}, LayerCase{6, 3, 3, 6, false},
                                           LayerCase{6, 3, 6, 8, true}, LayerCase{31, 31, 31, 31, false},
                                           LayerCase{0, 31, 0, 31, false}));

using LayerTest = PhysicsScene;

TEST_F(LayerTest, MatrixIsSymmetricAndReadable) {
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(6, 8));
    physics->IgnoreLayerCollision(6, 8);
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(6, 8));
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(8, 6));
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(6, 6));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 6)) << "the static calls reach the live world";
    // Passing false lifts the ignore again. The pair is given the other way round from the call
    // that set it, so clearing has to be symmetric too.
    Physics::IgnoreLayerCollision(8, 6, false);
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(6, 8));

    LogCapture capture;
    // Layers run from 0 to 31, so 32 is one past the end and -1 is below the start; each call must
    // log one error.
    physics->IgnoreLayerCollision(6, 32);
    physics->IgnoreLayerCollision(-1, 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

// The test never moves the man out of the zone, so the exit and the second enter can come only
// from the changed pair and the changed layer.
TEST_F(LayerTest, IgnoringLayersWhileInsideEndsTheOverlapAndChangingALayerStartsOne) {
    GameObject* zone = Object("zone", {0, 0, 0}, 10);
    Box(zone, {4, 4, 4}, true);
    Listen(zone);
    GameObject* man = Object("man", {0, 0, 0}, 6);
    Sphere(man, 0.25f);
    Body(man, true);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter man"}));
    physics->IgnoreLayerCollision(6, 10);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter man", "zone exit man"}));
    man->SetLayer(7);
    Steps(2);
    // The log is not cleared in between, so the count of 2 includes the first enter.
    EXPECT_EQ(Count(log, "zone enter man"), 2) << "layer 7 still meets layer 10";
}

// The pair 7 and 3 is ignored from the start, but the ball rests on layer 6 first. The switch to
// layer 7 must therefore end a contact that already exists, not just prevent a new one.
TEST_F(LayerTest, MovingLayerIntoAnIgnoredOneDropsContacts) {
    physics->IgnoreLayerCollision(7, 3);
    GameObject* ground = Object("ground", {0, -0.5f, 0}, 3);
    Box(ground, {10, 1, 10});
    GameObject* ball = Object("ball", {0, 0.25f, 0}, 6);
    Sphere(ball, 0.25f);
    Body(ball);
    Steps(20);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.05f);
    ball->SetLayer(7);
    Steps(40);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

// --- Ray casts ------------------------------------------------------------------------

using RaycastTest = PhysicsScene;

TEST_F(RaycastTest, MaskEightHitsLayerThreeOnly) {
    // Boxes stacked below the ray's origin, the nearest first: layer 0 at y = 4, 1 at 3, ...
    std::vector<GameObject*> floors;
    for (int layer = 0; layer < 6; ++layer) {
        GameObject* f = Object("floor" + std::to_string(layer), {0, 4.0f - layer, 0}, layer);
        Box(f, {4, 0.2f, 4});
        floors.push_back(f);
    }
    Steps(1);
    RaycastHit hit;
    // The mask has one bit per layer, so 8 is 1 << 3. Floor 3 is centred at y = 1 and 0.2 thick:
    // its top is at 1.1, which is 10 - 1.1 = 8.9 from the origin.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, 8u, hit));
    EXPECT_EQ(&hit.collider->Owner(), floors[3]);
    EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
    EXPECT_NEAR(hit.distance, 8.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(&hit.collider->Owner(), floors[0]) << "the nearest one without a mask";
    // Floors 2 and 5 both match, at y = 2 and y = -1, and the nearer one must win.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, (1u << 2) | (1u << 5), hit));
    EXPECT_EQ(&hit.collider->Owner(), floors[2]);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 50.0f, 1u << 7, hit)) << "nothing on layer 7";
    // A ray of length 8 ends at y = 2, above floor 3's top at 1.1.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 8.0f, 8u, hit)) << "too short";
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 50.0f, 8u, hit)) << "beside the boxes";
}

TEST_F(RaycastTest, GroundCheckFromAboveABody) {
    // The fall check of a stickman: from its position + (0, 1, 0), straight down, 5 units, ground only.
    GameObject* road = Object("road", {0, -0.5f, 10}, 3);
    Box(road, {12, 1, 20});
    GameObject* man = Object("man", {0, 0.25f, 5}, 6);
    Sphere(man, 0.25f);
    Body(man);
    Steps(5);
    RaycastHit hit;
    glm::vec3 from = man->GetTransform().Position() + glm::vec3(0, 1, 0);
    EXPECT_TRUE(Physics::Raycast(from, {0, -1, 0}, 5.0f, 8u, hit));
    EXPECT_EQ(&hit.collider->Owner(), road) << "the man's own sphere is on layer 6 and is skipped";
    // The road covers z = 0 to 20, and this ray starts near z = 35.
    EXPECT_FALSE(Physics::Raycast(from + glm::vec3(0, 0, 30), {0, -1, 0}, 5.0f, 8u, hit))
        << "past the road's end";
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    GameObject* gate = Object("gate", {0, 0, 5});
    Box(gate, {4, 4, 0.5f}, true);
    GameObject* wall = Object("wall", {0, 0, 10});
    Box(wall, {4, 4, 0.5f});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(&hit.collider->Owner(), wall);
    // The direction has length 2 on purpose. The gate's near face is at 5 - 0.25 = 4.75, and a
    // distance counted in direction lengths would come out as 2.375 instead.
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, Physics::ALL_LAYERS, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->Owner(), gate);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << "an unnormalised direction still measures world units";
}

// Bounds are only refreshed for awake bodies: a ray still finds a static box that was moved
// (it turns kinematic), a body that went to sleep and was then teleported, and a trigger zone
// that walks onto a sleeping body still reports it.
TEST_F(RaycastTest, MovedStaticsAndTeleportedSleepersAreFoundWhereTheyAre) {
    GameObject* floor = Object("floor", {0, -0.5f, 0});
    Box(floor, {40, 1, 40});
    GameObject* crate = Object("crate", {0, 0, 0});
    Box(crate, {1, 1, 1});
    GameObject* ball = Object("ball", {5, 0.5f, 0});
    Sphere(ball, 0.5f);
    Body(ball)->SetSleepingAllowed(true);
    Steps(200); // long enough for the ball to come to rest
    // Without this check the teleport below might act on an awake body, whose bounds are refreshed
    // anyway, and the case would prove nothing.
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    RaycastHit hit;
    crate->GetTransform().SetPosition({-6, 0, 0});
    ball->GetTransform().SetPosition({-12, 0.5f, 0});
    Steps(1);
    ASSERT_TRUE(physics->Raycast({-6, 5, 0}, {0, -1, 0}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(&hit.collider->Owner(), crate);
    EXPECT_FALSE(physics->Raycast({0, 5, 0}, {0, -1, 0}, 4.0f, Physics::ALL_LAYERS, hit)) << "not where it was";
    ASSERT_TRUE(physics->Raycast({-12, 5, 0}, {0, -1, 0}, 10.0f, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(&hit.collider->Owner(), ball);
    EXPECT_FALSE(physics->Raycast({5, 5, 0}, {0, -1, 0}, 4.0f, Physics::ALL_LAYERS, hit)) << "not where it slept";

    Steps(200);
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    GameObject* zone = Object("zone", {-12, 1.6f, 8});
    // The zone reaches from y = 0.1 to 3.1, clear of the floor's top at 0 but overlapping the
    // ball, so the ball is the only one it can report. It starts at z = 8, well away from the ball
    // at z = 0.
    Box(zone, {3, 3, 3}, true);
    Listen(zone);
    Steps(1);
    zone->GetTransform().SetPosition({-12, 1.6f, 0});
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball"}));
}

// A NaN origin and a zero direction, which cannot be normalised, must each give false and exactly
// one error.
TEST_F(RaycastTest, BadRaysAreRejectedWithAnError) {
    LogCapture capture;
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast({std::nanf(""), 0, 0}, {0, -1, 0}, 5.0f, 8u, hit));
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 0}, 5.0f, 8u, hit));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

TEST(PhysicsWithoutWorld, StaticCallsLogAndReturnSafely) {
    Runtime rt; // no physics system
    LogCapture capture;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, 5.0f, 8u, hit));
    // Counted before the components are added, so only the static call's error is included.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    GameObject* go = rt.GetWorld().CreateGameObject("loose");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    // With no physics system the force has no world to act in; the call and the frames after it
    // must simply pass, leaving the body outside any world.
    rb->AddForce({1, 0, 0});
    rt.RunFrames(3);
    EXPECT_FALSE(rb->InWorld());
}

} // namespace
