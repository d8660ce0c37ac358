/*
 * Moves a scripted finger and follows the result through the crowd: the finger shifts the move
 * target, the group chases the target, and the camera target reacts to the group and to fights.
 * The fixture joins the touch system, the input manager, the session and the crowd, then starts
 * the level, so its tests begin with a running crowd. Two further tests build their own runtime
 * and check which virtual camera is live, first with shots made by hand and then with the crowd
 * template's own rig.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CrowdPhysicsSupport.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/TouchInput.h"
#include "game/crowd/CameraController.h"
#include "game/crowd/GameplayCameraController.h"
#include "game/level/InputManager.h"

using namespace crowdtest;

namespace {

constexpr float DT = 1.0f / 60.0f;

class CharacterMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        touch = rt.AddSystem(std::make_unique<engine::TouchInput>());
        // The session needs its input before the crowd is built on that session.
        session.input = rt.GetWorld().CreateGameObject("Input")->AddComponent<game::InputManager>();
        crowd = MakeBareCrowd<CountingVisual>(rt, &session);
        // Fixes the sideways speed, since the distances expected below are worked out from it:
        // each tenth of the screen moves the target 2 units.
        crowd.movement->_moveHorizontalSpeed = 2.0f;
        rt.Frame(DT);
        // Sent after the first frame, so the crowd's Start has run by the time the level begins.
        game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    }
    // These positions are local, so the crowd's run along its path does not show up in them.
    float TargetX() const { return crowd.moveTarget->GetTransform().LocalPosition().x; }
    glm::vec3 GroupPos() const { return crowd.stickmanParent->GetTransform().LocalPosition(); }
    glm::vec3 CameraPos() const { return crowd.cameraTarget->GetTransform().LocalPosition(); }
    // One frame with the finger moved sideways by `pixels` (of the 540 px wide screen).
    void DragBy(float pixels) {
        // The finger position is kept between calls, so each drag continues from the last one,
        // starting at the middle of the screen.
        fingerX += pixels;
        touch->ScriptPointerMove(1, {fingerX, 300.0f});
        rt.Frame(DT);
    }

    engine::Runtime rt;
    CrowdSaves globals;
    engine::TouchInput* touch = nullptr;
    ScriptedSession session;
    BareCrowd crowd;
    float fingerX = 270.0f;
};

} // namespace

TEST_F(CharacterMovementTest, TheFingerMovesTheTargetWithinTheLimitAndTheGroupChasesIt) {
    touch->ScriptPointerDown(1, {fingerX, 300.0f});
    // The press gets a frame of its own, so the drag that follows is measured from the place where
    // the finger went down.
    rt.Frame(DT);
    DragBy(54.0f); // a tenth of the screen: input 1, times 2 units
    EXPECT_NEAR(TargetX(), 2.0f, 1e-5f);
    // One frame covers 40 / 60, about 0.67 units, so the group still trails the target here and
    // needs two more frames to reach 2.
    EXPECT_NEAR(GroupPos().x, 40.0f * DT, 1e-4f) << "the group chases at 40 units per second";
    rt.RunFrames(10);
    EXPECT_NEAR(TargetX(), 2.0f, 1e-5f) << "a finger that rests does not steer";
    EXPECT_NEAR(GroupPos().x, 2.0f, 1e-5f) << "the chase stops exactly on the target";

    DragBy(-270.0f); // far past the left side
    // 270 pixels are five tenths of the screen, or 10 units. From 2 the target would go to -8, and
    // the limit for a single stickman holds it at -5.
    EXPECT_NEAR(TargetX(), -5.0f, 1e-5f);
    touch->ScriptPointerUp(1);
    rt.RunFrames(30);
    EXPECT_NEAR(TargetX(), -5.0f, 1e-5f) << "with no finger the target keeps its place";
    EXPECT_NEAR(GroupPos().x, -5.0f, 1e-5f);
}

TEST_F(CharacterMovementTest, AShrinkingLimitPullsTheTargetBackAndTheGroupFollows) {
    touch->ScriptPointerDown(1, {fingerX, 300.0f});
    rt.Frame(DT);
    DragBy(108.0f); // 4 units
    touch->ScriptPointerUp(1);
    rt.RunFrames(20);
    ASSERT_NEAR(GroupPos().x, 4.0f, 1e-5f);

    crowd.movement->SetHorizontalMoveLimit(0.2f); // clamped to 1.5
    rt.RunSeconds(0.3);
    // The limit is tweened over 0.3 s; one more frame lets the target be pulled in to its final
    // value.
    rt.Frame(DT);
    EXPECT_NEAR(crowd.movement->GetHorizontalMoveLimit(), 1.5f, 1e-5f);
    EXPECT_NEAR(TargetX(), 1.5f, 1e-5f);
    rt.RunFrames(10);
    EXPECT_NEAR(GroupPos().x, 1.5f, 1e-5f);
}

TEST_F(CharacterMovementTest, DuringAFightNeitherSteeringNorChasingAndTheCameraLooksAhead) {
    crowd.brain->Attack(crowd.brain); // any group: only the crowd's side is looked at
    touch->ScriptPointerDown(1, {fingerX, 300.0f});
    rt.Frame(DT);
    DragBy(54.0f);
    EXPECT_FLOAT_EQ(TargetX(), 0.0f);
    EXPECT_FLOAT_EQ(GroupPos().x, 0.0f);
    EXPECT_FLOAT_EQ(crowd.follower->Speed(), 0.5f);
    // Two frames have run since the attack began, one for the press and one for the drag, which
    // gives about 0.43 units.
    EXPECT_NEAR(CameraPos().z, 2.0f * 13.0f * DT, 1e-4f) << "the camera target moves at 13 units per second";
    rt.RunSeconds(0.5);
    // Five units at this speed take about 0.38 s, so half a second is enough, and the camera
    // target stops there without overshooting.
    EXPECT_NEAR(CameraPos().z, 5.0f, 1e-5f);
}

TEST_F(CharacterMovementTest, TheCameraDriftsSidewaysOnlyOverTheLastUnitBeforeTheLimit) {
    struct Case {
        float groupX;
        float cameraX;
    };
    // The limit is 5 on both sides, so the drift starts at 4: a group at 4.5 gives 0.5, and one at
    // -5 gives -1.
    for (Case k : {Case{3.5f, 0.0f}, Case{4.0f, 0.0f}, Case{4.5f, 0.5f}, Case{-5.0f, -1.0f}}) {
        // Only the target is placed. The group catches up well within the second, and with no
        // finger down the target stays put.
        crowd.moveTarget->GetTransform().SetLocalPosition({k.groupX, 0, 0});
        rt.RunSeconds(1.0);
        EXPECT_NEAR(CameraPos().x, k.cameraX, 1e-5f) << "group at " << k.groupX;
    }
}

TEST(CameraControllers, TheLevelStartSwitchesToTheGameplayShotAndBigCrowdsUseTheFarShot) {
    engine::Runtime rt;
    CrowdSaves globals;
    ScriptedSession session;
    auto& w = rt.GetWorld();
    // The controllers must not wake before their camera fields below are filled in.
    w.SuspendAwake();
    auto* camera = w.CreateGameObject("MainCamera");
    auto* brain = camera->AddComponent<engine::CameraBrain>();
    brain->blendTime = 0.5f;
    auto makeShot = [&](const char* name, int priority) {
        auto* o = w.CreateGameObject(name);
        o->AddComponent<engine::VirtualCamera>()->priority = priority;
        return o;
    };
    auto* menu = makeShot("MenuCam", 10);
    auto* gameplay = makeShot("GameplayCam", 10);
    // The far shot has the higher priority, so it wins over the gameplay shot when it is switched
    // on.
    auto* far = makeShot("FarCam", 20);
    auto* cams = w.CreateGameObject("Cameras");
    auto* controller = cams->AddComponent<game::CameraController>();
    controller->_menuCamera = menu;
    controller->_gameplayCamera = gameplay;
    controller->_gameplayCameras = {gameplay, far};
    BareCrowd crowd = MakeBareCrowd<CountingVisual>(rt, &session);
    auto* farController = gameplay->AddComponent<game::GameplayCameraController>();
    farController->farCamera = far;
    w.ResumeAwake();
    rt.Frame(DT);
    EXPECT_EQ(brain->LiveCamera(), menu->GetComponent<engine::VirtualCamera>());
    EXPECT_FALSE(gameplay->ActiveSelf());
    EXPECT_FALSE(far->ActiveSelf());

    game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    rt.Frame(DT);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(brain->LiveCamera(), gameplay->GetComponent<engine::VirtualCamera>());
    // One frame after the switch the half-second blend is still under way, although the gameplay
    // shot already counts as live.
    EXPECT_TRUE(brain->IsBlending());

    // The crowd starts with one stickman. 99 and 100 lie on either side of the point where the far
    // shot comes on, and the death below shows that it goes off again at 99.
    crowd.brain->UpdateStickmanNumber(98, true); // 99
    rt.RunFrames(2);
    EXPECT_FALSE(far->ActiveSelf());
    crowd.brain->UpdateStickmanNumber(1, true); // 100
    rt.RunFrames(2);
    EXPECT_TRUE(far->ActiveSelf());
    EXPECT_EQ(brain->LiveCamera(), far->GetComponent<engine::VirtualCamera>());
    crowd.brain->RemoveSingleStickman(nullptr); // 99
    rt.RunFrames(2);
    EXPECT_FALSE(far->ActiveSelf());

    rt.GetWorld().Destroy(cams);
    rt.Frame(DT);
    EXPECT_EQ(game::GameEventsManager::Instance().ListenerCount(game::GamePlayEvents::OnLevelStarted), 1u)
        << "only the crowd still listens";
}

TEST(CrowdCameraRig, TheTemplatesShotsFollowTheCrowdFromMenuToGameplayToFar) {
    CrowdWorld world;
    engine::Runtime& rt = world.rt;
    ScriptedSession session;
    session.playerData = MakePlayerData(rt, 0);
    MakeRoad(rt, 12.0f, 400.0f);
    auto* brain = rt.GetWorld().CreateGameObject("MainCamera")->AddComponent<engine::CameraBrain>();
    brain->blendTime = 0.5f;
    TemplateCrowd c = SpawnTemplateCrowd(rt, &session, 400.0f);
    rt.Frame(DT);
    // Finds a shot by its name below the crowd's CameraRig, so the rig has to keep these names.
    auto shot = [&](const char* name) {
        return c.root->GetTransform()
            .Find("CameraRig")
            ->Find(name)
            ->Owner()
            .GetComponent<engine::VirtualCamera>();
    };
    EXPECT_EQ(brain->LiveCamera(), shot("MenuCamera"));

    game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    // Two seconds outlast the blend, so the position read below is that of the settled gameplay
    // shot.
    rt.RunSeconds(2.0);
    EXPECT_EQ(brain->LiveCamera(), shot("GameplayCamera"));
    const glm::vec3 camera = brain->Owner().GetTransform().Position();
    const glm::vec3 crowd = c.root->GetTransform().Position();
    EXPECT_GT(camera.y, crowd.y + 5.0f);
    EXPECT_LT(camera.z, crowd.z) << "the camera runs behind the crowd";
    EXPECT_GT(brain->Owner().GetTransform().Forward().z, 0.3f) << "looking down the road";

    // Unit level 0 gives one stickman, so adding 99 makes exactly the 100 that bring on the far
    // shot.
    c.brain->UpdateStickmanNumber(99, true);
    rt.RunFrames(2);
    EXPECT_EQ(brain->LiveCamera(), shot("FarCamera"));
}
