// What the endings show around their rules, in the real gameplay scene: the stair ending's two
// shots and its fireworks; the boss level's approach (a bonus gate, the boss jump pad, the scale
// gate), its camera and the boss's bar; the board march's "Finish" broadcast before its win.
#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"
#include "game/crowd/CharacterController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HPBarVisual.h"
#include "game/enemies/RewardChestController.h"
#include "game/level/IStickmanBody.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageObjects.h"
#include "game/track/JumpPadBoss.h"
#include "game/track/MultiplierGate.h"
#include "game/track/ScaleGate.h"

namespace {

// Each test opens its own scene, and the two pointers below are borrowed from that scene, not
// owned by the fixture. Helpers that use ASSERT return void, because a failed ASSERT leaves the
// function with a plain return.
class EndingsPresentation : public resulttest::ResultScreens {
protected:
    // Opens `level` with a crowd of `size`, its road cleared of enemies and of the level's own
    // gates (an ending's parts stay), and starts the run.
    void Run(int level, int size) {
        // The unlocked level has to be set before StartGameplay, since the scene that opens takes
        // its level from the saved progress.
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        session = StartGameplay();
        ASSERT_NE(session, nullptr);
        // The ending's object is kept so that the gate sweep can tell the ending's own gates from
        // the level's. The boss ending's bonus gate sits under it and has to stay active, as the
        // boss test counts on its ten extra stickmen.
        engine::GameObject* endingObject = &session->GetLevelMakerController()->GetEndLevel()->Owner();
        for (auto* group : rt.GetWorld().FindObjectsOfType<game::EnemyController>())
            group->Owner().SetActive(false);
        for (auto* gate : rt.GetWorld().FindObjectsOfType<game::MultiplierGate>())
            if (!gate->GetTransform().IsChildOf(endingObject->GetTransform()))
                gate->Owner().SetActive(false);
        crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr);
        // The crowd already holds one stickman, so only the rest are added: a size of 50 adds 49.
        // The frames that follow let the new bodies join before the count is checked.
        crowd->UpdateStickmanNumber(size - 1, true);
        rt.RunFrames(20, FRAME);
        ASSERT_EQ(crowd->GetNumberOfStickman(), size);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        // The press is held for two frames so that the touch system sees it down before it is
        // lifted. Both calls must use the same pointer id, and the tap is what sets the crowd
        // running.
        touch->ScriptPointerDown(7, {270, 300});
        rt.RunFrames(2, FRAME);
        touch->ScriptPointerUp(7);
    }
    // Gives the virtual camera that the first brain is showing now, or null when the world has no
    // brain, so a comparison with an expected camera fails instead of crashing.
    engine::VirtualCamera* LiveShot() {
        auto brains = rt.GetWorld().FindObjectsOfType<engine::CameraBrain>();
        return brains.empty() ? nullptr : brains.front()->LiveCamera();
    }

    game::PlaySceneController* session = nullptr;
    game::CharacterController* crowd = nullptr;
};

TEST_F(EndingsPresentation, StairEndingSwingsFromTheLineUpShotToTheClimbingShotUnderFireworks) {
    Run(0, 50);
    auto* ending = dynamic_cast<game::EndLevelStair*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    engine::GameObject* vertical = ending->_verticalCam.Get();
    engine::GameObject* running = ending->_stairRunningCam.Get();
    engine::GameObject* fireworks = ending->_fireWorkEffect.Get();
    ASSERT_TRUE(vertical && running && fireworks);
    EXPECT_FALSE(vertical->ActiveSelf());
    EXPECT_FALSE(fireworks->ActiveSelf()) << "dark until the crowd arrives";
    // Read before the run starts, because the line-up camera is later expected to end its swing at
    // this same local position.
    const glm::vec3 runningPose = running->GetTransform().LocalPosition();

    ASSERT_TRUE(RunUntil([&] { return ending->IsEndLevelStarted(); }, 60 * 40));
    // The camera brain gets two frames to pick up the newly switched-on camera before the live
    // shot is asked for.
    rt.RunFrames(2, FRAME);
    EXPECT_EQ(LiveShot(), vertical->GetComponent<engine::VirtualCamera>()) << "the line-up shot takes over";
    EXPECT_TRUE(fireworks->ActiveSelf());
    EXPECT_EQ(vertical->GetTransform().Parent(), &ending->_camFakeTarget->GetTransform());

    // Fireworks burst while the pyramid climbs; the climbing shot takes over after 2.2 s.
    size_t sparks = 0;
    float highestTarget = 0.0f;
    // This makes 126 frames. With the two already run, that is about 2.13 seconds after the ending
    // began, just short of the switch at 2.2, so the climbing camera must still be off in every
    // pass. The 0.2 seconds run after the loop then carry the scene past the switch.
    for (int i = 0; i < static_cast<int>(2.1f * 60.0f); ++i) {
        rt.Frame(FRAME);
        // Keeps the largest count seen in a single particle system, not the sum over all shells,
        // so one shell alone has to hold more than 20 sparks at some frame.
        for (auto* shell : fireworks->GetComponentsInChildren<engine::ParticleSystem>())
            sparks = std::max(sparks, shell->ParticleCount());
        highestTarget = std::max(highestTarget, ending->_camFakeTarget->GetTransform().LocalPosition().y);
        EXPECT_FALSE(running->ActiveSelf()) << "frame " << i;
    }
    EXPECT_GT(sparks, 20u);
    rt.RunSeconds(0.2, FRAME);
    EXPECT_TRUE(running->ActiveSelf());
    EXPECT_EQ(LiveShot(), running->GetComponent<engine::VirtualCamera>());
    rt.RunSeconds(0.6, FRAME);
    EXPECT_NEAR(glm::length(vertical->GetTransform().LocalPosition() - runningPose), 0.0f, 1e-3f)
        << "the first shot ended where the second stands";
    ASSERT_TRUE(RunUntil([&] { return session->IsLevelEnded(); }, 60 * 20));
    // The peak is sampled only inside the loop above, so the target must have risen past 1.6 times
    // 3, or 4.8 units, before the climbing shot took over, not merely by the end of the level.
    EXPECT_GT(highestTarget, 1.6f * 3.0f) << "the camera target rose with the climbed stairs";
}

TEST_F(EndingsPresentation, BossLevelsShowTheirApproachTheOthersDoNot) {
    // Both levels end in an EndLevelBoss, but only level 12 is the fight. Level 11 has the same
    // three parts, and they must exist there yet be switched off.
    for (const int level : {11, 12}) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        session = StartGameplay();
        ASSERT_NE(session, nullptr);
        auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
        ASSERT_NE(ending, nullptr);
        const bool fight = level == 12;
        for (engine::GameObject* part : {ending->_bonus.Get(), ending->_jumpad.Get(), ending->_scaleGate.Get()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->ActiveSelf(), fight) << part->Name() << " on level " << level;
        }
        std::vector<game::IStageObject*> objects;
        // The exporter takes the stage object interface, so objects without that component are
        // passed over.
        for (engine::GameObject* object : session->GetLevelMakerController()->GetStageObjects())
            if (auto* stageObject = object->GetComponent<game::IStageObject>())
                objects.push_back(stageObject);
        const std::vector<game::StageObjectData> exported = game::ExportStageObjects(objects);
        for (const auto& entry : exported)
            EXPECT_NE(entry.ObjectID, "JumpPadBoss") << "the ending's parts are not level data";
    }
}

TEST_F(EndingsPresentation, BossFightTakesTheBonusHopsShrinksAndIsFilmedUntilTheWin) {
    Run(12, 20);
    auto* ending = dynamic_cast<game::EndLevelBoss*>(session->GetLevelMakerController()->GetEndLevel());
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsBossFight());
    auto* pad = ending->_jumpad->GetComponent<game::JumpPadBoss>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetNumberOfPad(), 4);
    EXPECT_NEAR(pad->GetTransform().Position().y, 0.0f, 1e-4f);
    auto* bar = ending->_bossHP.Get();
    ASSERT_NE(bar, nullptr);

    // Hopping and the pad's step id are passing states, gone again by the time the crowd reaches
    // the ending. The condition below therefore latches each one as it is polled, and the checks
    // come after the wait.
    bool hopped = false, sawJumpPadStep = false;
    ASSERT_TRUE(RunUntil([&] {
        for (engine::Transform* child : crowd->GetStickmanGroup()->GetTransform().Children())
            if (auto* body = child->Owner().GetComponent<game::IStickmanBody>(); body && body->GetIsJumping())
                hopped = hopped || child->Position().y > 1.0f; // level 12 has no pads of its own
        sawJumpPadStep = sawJumpPadStep || session->GetSessionData().StepId == "JumpPadBoss";
        return session->GetIfReachedEndLevel();
    }, 60 * 40));
    EXPECT_TRUE(hopped) << "the boss pad throws its stickmen up";
    EXPECT_TRUE(sawJumpPadStep);
    // The run began with 20, so 30 also means that nobody was lost on the approach.
    EXPECT_EQ(crowd->GetNumberOfStickman(), 30) << "the bonus gate's ten joined the crowd";
    // The scale is compared within a thousandth, so the shrink is given 30 more frames to finish
    // first.
    rt.RunFrames(30, FRAME);
    EXPECT_NEAR(crowd->GetCrowdRoot()->GetTransform().LocalScale().x, game::JumpPadBoss::CROWD_SCALE, 1e-3f)
        << "the crowd shrank on the boss pad";
    auto* gate = ending->_scaleGate->GetComponent<game::ScaleGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsUsed());
    EXPECT_EQ(gate->stickManGroup.Get(), ending->GetGroup()) << "pointed at the marching group";
    EXPECT_TRUE(ending->_endGameCamera->ActiveSelf());
    EXPECT_EQ(LiveShot(), ending->_endGameCamera->GetComponent<engine::VirtualCamera>());
    // Hanging the camera's target under the marching group makes the shot follow the group as it
    // moves.
    EXPECT_EQ(ending->_camTarget->GetTransform().Parent(), &ending->GetGroup()->GetTransform());

    ASSERT_TRUE(RunUntil([&] { return session->IsLevelEnded(); }, 60 * 40));
    EXPECT_FLOAT_EQ(session->GetRewardData().StairMultiplier, 10.0f);
    EXPECT_FLOAT_EQ(bar->GetCurrentPercent(), 1.0f) << "the fight never lowers the boss's bar";
    EXPECT_FLOAT_EQ(bar->GetShownFill(), 1.0f);
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1);
}

TEST_F(EndingsPresentation, BoardMarchRaisesFinishOnceJustBeforeItsWin) {
    // The second counter starts at -1 so that a listener that never ran cannot be mistaken for one
    // that saw zero wins.
    int finishes = 0, winsAtFinish = -1;
    // Registered before the run so that no broadcast can be missed. The lambda holds both counters
    // by reference, and they are declared first so that they outlive the listener.
    auto listener = game::ServicesDispatch::Add<game::CallbackService>("Finish", [&](game::CallbackService&) {
        ++finishes;
        winsAtFinish = analytics.Count("Gameplay_win");
    });
    Run(11, 20);
    ASSERT_TRUE(RunUntil([&] { return session->IsLevelEnded(); }, 60 * 60));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(winsAtFinish, 0) << "raised before the win is reported";
    EXPECT_EQ(analytics.Count("Gameplay_win"), 1);
    // One more second after the win shows that the broadcast isn't repeated once the level is
    // over.
    rt.RunSeconds(1.0, FRAME);
    EXPECT_EQ(finishes, 1);
}

TEST(HPBarVisual, StartsFullShowsAShareAtOnceOrSlidesToItWithAPunch) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    engine::GameObject* root = rt.GetWorld().CreateGameObject("Bar");
    engine::GameObject* fill = rt.GetWorld().CreateGameObject("Fill");
    fill->GetTransform().SetParent(&root->GetTransform(), false);
    // The fill is built at a scale of 0.3, so that a bar which sets itself full at the start can
    // be told from one that leaves the fill as it was built.
    fill->GetTransform().SetLocalScale({0.3f, 1.0f, 1.0f});
    auto* bar = root->AddComponent<game::HPBarVisual>();
    bar->_mainBar = fill;
    rt.RunFrames(1);
    EXPECT_FLOAT_EQ(bar->GetShownFill(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetCurrentPercent(), 1.0f);

    // Without animation the new share shows at once: it is read back with no frame run in between.
    bar->SetBar(0.4f, false);
    EXPECT_FLOAT_EQ(bar->GetShownFill(), 0.4f);
    bar->SetBar(1.7f, false);
    EXPECT_FLOAT_EQ(bar->GetShownFill(), 1.0f) << "clamped";

    // With animation the target changes at once while the shown fill slides down from 1.0. After
    // 0.1 seconds it must lie strictly between the two, and after 0.25 in all both the slide and
    // the punch must be over.
    bar->SetBar(0.25f, true);
    EXPECT_FLOAT_EQ(bar->GetCurrentPercent(), 0.25f);
    rt.RunSeconds(0.1, 1.0f / 60.0f);
    const float midway = bar->GetShownFill();
    EXPECT_GT(midway, 0.25f);
    EXPECT_LT(midway, 1.0f);
    EXPECT_NE(root->GetTransform().LocalScale().x, 1.0f) << "the punch";
    rt.RunSeconds(0.15, 1.0f / 60.0f);
    EXPECT_NEAR(bar->GetShownFill(), 0.25f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "a punch ends where it began";
}

} // namespace

namespace {

TEST(RewardChest, OpeningSwingsTheLidUpAndShowsTheTreasure) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::InstallGameSystems(rt);
    // The ending is instantiated by its path, so the game's content must be registered first.
    game::RegisterGameContent(rt);
    engine::GameObject* ending = rt.GetResources().Instantiate("Endings/EndLevelStair");
    ASSERT_NE(ending, nullptr);
    rt.RunFrames(2);
    auto* chest = ending->GetComponentInChildren<game::RewardChestController>();
    ASSERT_NE(chest, nullptr);
    engine::GameObject* lid = chest->_chestLid.Get();
    ASSERT_NE(lid, nullptr);
    // The lid's middle lies 0.8 in front of its hinge on the chest's back edge.
    auto lidMiddle = [&] { return glm::vec3(lid->GetTransform().LocalToWorld() * glm::vec4(0.0f, 0.0f, -0.8f, 1.0f)); };
    // The lid's own position is its hinge, which stays put as the lid turns. It can be read once,
    // while the lid's middle is worked out afresh at each call.
    const glm::vec3 hinge = lid->GetTransform().Position();
    EXPECT_NEAR(lidMiddle().y, hinge.y, 1e-4f) << "closed: lying flat";
    EXPECT_FALSE(chest->_chestOpenEffect->ActiveSelf());
    chest->OpenChest();
    rt.RunSeconds(0.5, 1.0f / 60.0f);
    // For an unscaled lid, a rise of 0.6 over an arm of 0.8 means a turn of more than about 49
    // degrees from flat. A lid swung the wrong way would have its middle below the hinge and fail.
    EXPECT_GT(lidMiddle().y, hinge.y + 0.6f) << "open: standing up over the hinge, not hanging behind the chest";
    EXPECT_TRUE(chest->_chestOpenEffect->ActiveSelf());
    EXPECT_NE(chest->_chestOpenEffect->GetTransform().Find("Treasure"), nullptr) << "gold shows in the open chest";
}

} // namespace
