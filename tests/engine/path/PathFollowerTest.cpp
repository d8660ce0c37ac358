/*
 * Runs a path follower through whole frames of a runtime and checks both the distance it reports
 * and where its object ends up. The fixture gives each test a fresh runtime, one object and a
 * straight 100-unit path along +z, so on that path the object's z equals the distance covered.
 * Tests that need an end, a corner or no path at all replace the path before running frames.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/path/PathFollower.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class PathFollowerTest : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers of root and follower use it, and members are
    // built in declaration order.
    Runtime rt;
    GameObject* root = rt.GetWorld().CreateGameObject("crowd root");
    PathFollower* follower = root->AddComponent<PathFollower>();
    void SetUp() override { follower->SetPath(std::make_shared<Path>(Path::Line({0, 0, 0}, 100))); }
    float Z() const { return root->GetTransform().Position().z; }
};

struct SpeedCase {
    float speed;
    bool fixedUpdate;
    float expectedDistance;
    float tolerance; // physics steps do not divide frames exactly
};

class FollowerSpeed : public PathFollowerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FollowerSpeed, CoversSpeedUnitsPerSecondOfGameTime) {
    const SpeedCase c = GetParam();
    follower->moveInFixedUpdate = c.fixedUpdate;
    follower->SetSpeed(c.speed);
    // Sixty frames of 1/60 s make one second, so the expected distance is simply the speed.
    rt.RunFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(follower->Distance(), c.expectedDistance, c.tolerance);
    EXPECT_NEAR(Z(), c.expectedDistance, c.tolerance) << "the object is where the distance says";
}

// The fixed-update case may be off by one step of travel: 5 * 0.02 = 0.1 units, plus 1e-4 for
// rounding. The speed-0 cases allow no drift at all.
INSTANTIATE_TEST_SUITE_P(Cases, FollowerSpeed,
                         ::testing::Values(SpeedCase{5, false, 5, 1e-3f},
                                           SpeedCase{12.5f, false, 12.5f, 1e-3f}, SpeedCase{0, false, 0, 0},
                                           SpeedCase{5, true, 5, 5 * 0.02f + 1e-4f},
                                           SpeedCase{0, true, 0, 0}));

TEST_F(PathFollowerTest, TimeScaleZeroHoldsItStillAndTwoDoublesIt) {
    follower->SetSpeed(5);
    rt.GetTime().SetTimeScale(0.0f);
    rt.RunFrames(60);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    rt.GetTime().SetTimeScale(2.0f);
    rt.RunFrames(60);
    EXPECT_NEAR(Z(), 10.0f, 1e-3f);
}

TEST_F(PathFollowerTest, SpeedChangesTakeEffectAtOnce) {
    follower->SetSpeed(10);
    rt.RunFrames(30);
    // 30 frames at 10 give 5 units and 60 frames at 0.5 add 0.5; a speed that eased in would miss
    // 5.5.
    follower->SetSpeed(0.5f); // the crowd creeping towards an enemy
    rt.RunFrames(60);
    EXPECT_NEAR(follower->Distance(), 5.0f + 0.5f, 1e-3f);
}

TEST_F(PathFollowerTest, StopsAtTheEndAndReportsItOnce) {
    follower->SetPath(std::make_shared<Path>(Path::Line({0, 0, 0}, 10)));
    int arrivals = 0;
    follower->onEndReached = [&] { ++arrivals; };
    // Three seconds at 6 would cover 18 units, so the 10-unit path ends partway through and the
    // remaining frames show that the callback does not repeat.
    follower->SetSpeed(6);
    rt.RunFrames(180);
    EXPECT_FLOAT_EQ(follower->Distance(), 10.0f);
    EXPECT_FLOAT_EQ(Z(), 10.0f);
    EXPECT_TRUE(follower->ReachedEnd());
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(follower->Percent(), 1.0f);

    // Ten frames back cover 1 unit, to 9, which clears ReachedEnd. The next 200 would cover 20, so
    // the distance stops at 0, and that arrival calls onEndReached too.
    follower->SetSpeed(-6); // back off the end, then into the start
    rt.RunFrames(10);
    EXPECT_FALSE(follower->ReachedEnd());
    rt.RunFrames(200);
    EXPECT_FLOAT_EQ(follower->Distance(), 0.0f);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(PathFollowerTest, LoopingWrapsAroundTheEnd) {
    follower->endBehaviour = PathFollower::EndBehaviour::Loop;
    follower->SetPath(std::make_shared<Path>(Path::Line({0, 0, 0}, 10)));
    follower->SetSpeed(6);
    rt.RunFrames(120); // 12 units on a 10-unit loop
    EXPECT_NEAR(follower->Distance(), 2.0f, 1e-3f);
    EXPECT_FALSE(follower->ReachedEnd());
}

TEST_F(PathFollowerTest, SettingThePositionPlacesTheObjectAtOnce) {
    // No frame is run here, so the setters themselves must move the object.
    follower->SetDistance(42);
    EXPECT_FLOAT_EQ(Z(), 42.0f);
    follower->SetPercent(0.25f);
    EXPECT_FLOAT_EQ(Z(), 25.0f);
    follower->SetDistance(500);
    EXPECT_FLOAT_EQ(Z(), 100.0f) << "clamped to the path";
}

TEST_F(PathFollowerTest, FacesAlongThePathAroundACorner) {
    follower->SetPath(std::make_shared<Path>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}));
    follower->SetSpeed(10);
    rt.RunFrames(30);
    glm::vec3 fwd = root->GetTransform().Forward();
    EXPECT_NEAR(fwd.z, 1.0f, 1e-4f);
    // 90 frames in all cover 15 units: 10 up to the corner and 5 beyond it, hence x 5 and z 10.
    rt.RunFrames(60);
    fwd = root->GetTransform().Forward();
    EXPECT_NEAR(fwd.x, 1.0f, 1e-4f) << "turned right with the road";
    glm::vec3 p = root->GetTransform().Position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
}

TEST_F(PathFollowerTest, WithoutAPathItLeavesTheObjectAlone) {
    follower->SetPath(nullptr);
    root->GetTransform().SetPosition({3, 0, 3});
    follower->SetSpeed(5);
    rt.RunFrames(30);
    EXPECT_EQ(root->GetTransform().Position(), glm::vec3(3, 0, 3));
}

} // namespace
