/*
 * Drives a main camera through virtual cameras ("shots") and checks its pose and field of view
 * frame by frame. The tests place shots, switch them on and off or change their priority, then run
 * frames; the brain picks the live shot and cuts or blends to it. Most expected positions follow
 * from a blend of 2 s at 60 frames per second, so 60 frames after the switch frame the picture is
 * exactly halfway. Further tests cover following and aiming, how the shared camera system is
 * created, and the easing curve.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Sets up one camera object with a Camera and a CameraBrain. The members are initialised in the
// order they are declared, so `rt` has to come first and `mainCamera` before the two components.
class CameraBrainTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* mainCamera = rt.GetWorld().CreateGameObject("Main Camera");
    Camera* camera = mainCamera->AddComponent<Camera>();
    CameraBrain* brain = mainCamera->AddComponent<CameraBrain>();

    // The shot is active as soon as it is made, so the order of calls decides ties in priority.
    // `facing` must be neither zero nor vertical, since it is normalised and paired with a fixed
    // up direction of +y.
    VirtualCamera* Shot(const std::string& name, glm::vec3 position, float fov, int priority,
                        glm::vec3 facing = {0, 0, 1}) {
        GameObject* go = rt.GetWorld().CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(facing), glm::vec3(0, 1, 0)));
        auto* vc = go->AddComponent<VirtualCamera>();
        vc->fieldOfView = fov;
        vc->priority = priority;
        return vc;
    }
    glm::vec3 Position() const { return mainCamera->GetTransform().Position(); }
};

TEST_F(CameraBrainTest, FirstShotIsACut) {
    Shot("menu", {0, 10, -10}, 50, 10);
    rt.Frame(DT);
    EXPECT_EQ(Position(), glm::vec3(0, 10, -10));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    // There is no earlier picture to blend from, so the pose and field of view are taken over in
    // the same frame.
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatestActivated) {
    VirtualCamera* a = Shot("a", {1, 0, 0}, 60, 10);
    VirtualCamera* b = Shot("b", {2, 0, 0}, 60, 20);
    VirtualCamera* c = Shot("c", {3, 0, 0}, 60, 10);
    brain->blendTime = 0.0f; // cuts, so the position names the live shot
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_EQ(Position().x, 2.0f);

    b->Owner().SetActive(false);
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), c) << "equal priority: c became active after a";

    a->Owner().SetActive(false);
    a->Owner().SetActive(true); // now a is the most recent
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), a);

    a->SetEnabled(false); // the component's own switch counts too
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), c);

    c->priority = 5; // priorities are read every frame
    a->SetEnabled(true);
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), a);
}

TEST_F(CameraBrainTest, BlendEasesFromTheOldShotToTheNewOverTheBlendTime) {
    VirtualCamera* menu = Shot("menu", {0, 0, 0}, 60, 10, {0, 0, 1});
    VirtualCamera* play = Shot("play", {10, 0, 0}, 40, 10, {1, 0, 0});
    play->Owner().SetActive(false);
    std::vector<std::string> changes;
    // On the very first shot there is no previous one and `from` is null, which is recorded as
    // "none".
    brain->onLiveCameraChanged = [&](VirtualCamera* from, VirtualCamera* to) {
        changes.push_back((from ? from->Owner().Name() : std::string("none")) + ">" + to->Owner().Name());
    };
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), menu);

    // The level starts: menu off, gameplay on (as the camera controller does it).
    menu->Owner().SetActive(false);
    play->Owner().SetActive(true);
    rt.Frame(DT); // the switch frame still shows the old shot
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(changes, (std::vector<std::string>{"none>menu", "menu>play"}));

    rt.RunFrames(60, DT); // 1 s of the default 2 s: ease in-out is 0.5 at the middle
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-3f);
    EXPECT_NEAR(Position().x, 5.0f, 1e-2f);
    // Halfway between 60 and 40 degrees.
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-2f);
    glm::vec3 fwd = mainCamera->GetTransform().Forward();
    // The turn from +z to +x is 90 degrees, so the middle is 45 degrees, with both parts equal to
    // the square root of 0.5. Mixing along the turn keeps the direction at unit length.
    EXPECT_NEAR(fwd.x, std::sqrt(0.5f), 1e-3f) << "half way round from +z to +x";
    EXPECT_NEAR(fwd.z, std::sqrt(0.5f), 1e-3f);

    rt.RunFrames(15, DT); // 1.25 s: past halfway, eased (more than linear 0.625)
    EXPECT_GT(Position().x, 6.25f);
    EXPECT_LT(Position().x, 10.0f);

    // 60 + 15 + 45 frames are 120, the full 2 s counted from the switch frame.
    rt.RunFrames(45, DT); // 2 s: arrived
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    play->Owner().GetTransform().SetPosition({20, 0, 0});
    rt.Frame(DT);
    EXPECT_EQ(Position(), glm::vec3(20, 0, 0)) << "after the blend it follows the shot exactly";
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromTheMixedPicture) {
    VirtualCamera* a = Shot("a", {0, 0, 0}, 60, 10);
    VirtualCamera* b = Shot("b", {10, 0, 0}, 60, 20);
    // Shares x = 5 with the middle of the blend from a to b. Started from the mixed picture, the
    // second blend moves along y alone; started from b it would jump to x = 10.
    VirtualCamera* c = Shot("c", {5, 10, 0}, 60, 30);
    b->Owner().SetActive(false);
    c->Owner().SetActive(false);
    rt.Frame(DT);
    ASSERT_EQ(brain->LiveCamera(), a);
    b->Owner().SetActive(true);
    // The switch frame begins the blend at 0, so the 60 frames that follow are its first second.
    rt.Frame(DT);
    rt.RunFrames(60, DT);
    ASSERT_NEAR(Position().x, 5.0f, 1e-2f);

    c->Owner().SetActive(true); // the far camera comes in mid-blend
    rt.Frame(DT);
    EXPECT_NEAR(Position().x, 5.0f, 1e-2f) << "no jump at the interruption";
    EXPECT_NEAR(Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(brain->BlendProgress(), 0.0f, 1e-6f) << "a fresh blend of the full time";
    // Half of the new blend: y is halfway from 0 to 10, while x stays at 5 because both ends have
    // it.
    rt.RunFrames(60, DT);
    EXPECT_NEAR(Position().x, 5.0f, 1e-2f);
    EXPECT_NEAR(Position().y, 5.0f, 1e-2f) << "half way from the mixed picture to c";
    rt.RunFrames(60, DT);
    EXPECT_EQ(brain->LiveCamera(), c);
    EXPECT_NEAR(Position().y, 10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, AnOldShotThatStaysActiveKeepsMovingDuringTheBlend) {
    GameObject* crowd = rt.GetWorld().CreateGameObject("crowd");
    VirtualCamera* play = Shot("play", {}, 60, 10);
    play->follow = crowd;
    play->followOffset = {0, 10, -10};
    VirtualCamera* far = Shot("far", {}, 60, 20);
    far->follow = crowd;
    far->followOffset = {0, 20, -20};
    // Held back for one frame so that `play` becomes live first and there is an old shot to blend
    // from.
    far->Owner().SetActive(false);
    rt.Frame(DT);
    far->Owner().SetActive(true);
    rt.Frame(DT);
    // 60 steps of 0.5 move the crowd to z = 30, which puts `play` at (0, 10, 20) and `far` at (0,
    // 20, 10). If the old shot froze at its starting z of -10, the middle would come out at z = 0
    // and not 15.
    for (int i = 0; i < 60; ++i) {
        crowd->GetTransform().Translate({0, 0, 0.5f});
        rt.Frame(DT);
    }
    // Both shots moved with the crowd (now at z = 30); the mix is half way between them.
    EXPECT_NEAR(Position().y, 15.0f, 1e-2f);
    EXPECT_NEAR(Position().z, 30.0f - 15.0f, 1e-2f);
}

TEST_F(CameraBrainTest, BlendClockFollowsGameTimeOrRealTime) {
    struct Case {
        bool realTime;
        float expectedX;
    };
    for (Case c : {Case{false, 0.0f}, Case{true, 5.0f}}) {
        // Each case has a runtime of its own, because stopping the time and switching shots would
        // carry over into the next.
        Runtime local;
        GameObject* cam = local.GetWorld().CreateGameObject("cam");
        auto* b = cam->AddComponent<CameraBrain>();
        b->blendInRealTime = c.realTime;
        auto* first = local.GetWorld().CreateGameObject("first")->AddComponent<VirtualCamera>();
        GameObject* secondGo = local.GetWorld().CreateGameObject("second");
        secondGo->GetTransform().SetPosition({10, 0, 0});
        secondGo->AddComponent<VirtualCamera>()->priority = 20;
        secondGo->SetActive(false);
        local.Frame(DT);
        ASSERT_EQ(b->LiveCamera(), first);
        // Set after the first shot is live, so the blend starts and runs with the game's clock
        // stopped. By game time x stays at 0; by real time 60 frames bring it halfway to 10.
        local.GetTime().SetTimeScale(0.0f); // a paused game, e.g. under a popup
        secondGo->SetActive(true);
        local.Frame(DT);
        local.RunFrames(60, DT);
        EXPECT_NEAR(cam->GetTransform().Position().x, c.expectedX, 1e-2f) << "real time: " << c.realTime;
    }
}

TEST_F(CameraBrainTest, DestroyedLiveShotHandsOverWithABlendFromItsLastPicture) {
    VirtualCamera* a = Shot("a", {0, 0, 0}, 60, 10);
    VirtualCamera* b = Shot("b", {10, 0, 0}, 60, 20);
    rt.Frame(DT);
    ASSERT_EQ(brain->LiveCamera(), b);
    rt.GetWorld().Destroy(&b->Owner());
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), a);
    // The shot is gone, so its pose can no longer be read; the blend starts from the picture last
    // shown, at x = 10, without a jump.
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
    // 120 frames are the whole 2 s, so the camera has reached a at x = 0.
    rt.RunFrames(120, DT);
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, WithNoActiveShotTheCameraHoldsStill) {
    VirtualCamera* a = Shot("a", {3, 4, 5}, 60, 10);
    rt.Frame(DT);
    a->Owner().SetActive(false);
    rt.RunFrames(10, DT);
    EXPECT_EQ(Position(), glm::vec3(3, 4, 5));
    // LiveCamera may thus return a shot that is inactive; a result that is not null does not mean
    // the shot is switched on.
    EXPECT_EQ(brain->LiveCamera(), a) << "still the last shot shown";
}

// --- The shot itself -------------------------------------------------------------------------

TEST_F(CameraBrainTest, ShotFollowsWithAWorldOrLocalOffsetAndLooksAtItsTarget) {
    GameObject* target = rt.GetWorld().CreateGameObject("target");
    target->GetTransform().SetPosition({0, 0, 50});
    target->GetTransform().SetRotation(glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
    VirtualCamera* shot = Shot("shot", {}, 60, 10);
    shot->follow = target;
    shot->followOffset = {0, 8, -10};
    shot->lookAt = target;
    rt.Frame(DT);
    // The offset is added along the world axes, giving z = 50 - 10 = 40, although the target is
    // turned towards +x.
    EXPECT_EQ(Position(), glm::vec3(0, 8, 40));
    glm::vec3 fwd = mainCamera->GetTransform().Forward();
    // From the camera at (0, 8, 40) to the target at (0, 0, 50). A dot product of 1 between two
    // unit vectors means that they point the same way.
    glm::vec3 expected = glm::normalize(glm::vec3(0, -8, 10));
    EXPECT_NEAR(glm::dot(fwd, expected), 1.0f, 1e-4f);

    // The same offset is now turned with the target: its -10 moves from z to x, the height of 8
    // stays, and z is the target's own 50.
    shot->offsetInTargetSpace = true; // the target faces +x, so "behind" is -x
    rt.Frame(DT);
    EXPECT_NEAR(Position().x, -10.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 8.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 50.0f, 1e-4f);

    rt.GetWorld().Destroy(target); // a lost target leaves the shot where it was
    rt.RunFrames(2, DT);
    EXPECT_NEAR(Position().x, -10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, DampedShotClosesTheGapGradually) {
    GameObject* target = rt.GetWorld().CreateGameObject("target");
    VirtualCamera* shot = Shot("shot", {}, 60, 10);
    shot->follow = target;
    shot->followDamping = 0.5f;
    // This frame has to run before the target moves. The first update places the shot without
    // damping, so it would otherwise jump straight to z = 10 and leave no gap to close.
    rt.Frame(DT);
    EXPECT_EQ(Position(), glm::vec3(0, 0, 0)) << "the first update snaps";
    target->GetTransform().SetPosition({0, 0, 10});
    rt.RunFrames(30, DT); // one time constant: 63% of the gap
    // 30 frames are 0.5 s, equal to the damping time, so a share of 1/e, about 37%, is left: z is
    // near 6.32.
    EXPECT_NEAR(Position().z, 10.0f * (1.0f - std::exp(-1.0f)), 0.05f);
}

TEST(CameraSystem, IsAddedOnceOnFirstUse) {
    Runtime rt;
    // Nothing adds the system by hand: it is missing here and appears once camera components are
    // created.
    EXPECT_EQ(rt.GetSystem<CameraSystem>(), nullptr);
    rt.GetWorld().CreateGameObject("a")->AddComponent<VirtualCamera>();
    rt.GetWorld().CreateGameObject("b")->AddComponent<VirtualCamera>();
    rt.GetWorld().CreateGameObject("c")->AddComponent<CameraBrain>();
    ASSERT_NE(rt.GetSystem<CameraSystem>(), nullptr);
    // Two and not three: the brain uses the system but is not listed among its cameras.
    EXPECT_EQ(rt.GetSystem<CameraSystem>()->Cameras().size(), 2u);
    EXPECT_EQ(&CameraSystem::Of(rt), rt.GetSystem<CameraSystem>());
}

TEST(CameraEase, InOutCurve) {
    struct Case {
        float t, expected;
    };
    // The expected values are 3t^2 - 2t^3 with t held to [0, 1]: 0.25 gives 0.1875 - 0.03125 =
    // 0.15625, and -1 and 2 give the ends 0 and 1. The curve is symmetric, so the values at 0.25
    // and 0.75 add up to 1.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f},
                   Case{1, 1}, Case{2, 1}})
        EXPECT_FLOAT_EQ(EaseInOut(c.t), c.expected) << c.t;
}

} // namespace
