// The track objects in the real gameplay scene with the real crowd: deaths on deadly parts, falls
// into gaps, jumps over them, the drawbridge and its button, the ranger pad and its boxes, and a
// crowd of 100 running a whole level built from the level data.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/level/PlaySceneController.h"
#include "game/level/StageObjects.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "engine/ui/WorldText.h"
#include "game/content/GateTemplates.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"
#include "game/level/StageDataLoader.h"
#include "game/services/SoundVibration.h"
#include "engine/render/ParticleSystem.h"
#include "game/track/BlackGate.h"
#include "game/track/EffectControllerOnImpact.h"
#include "game/track/ObstacleAnimator.h"
#include "game/track/OnTriggerEvent.h"
#include "game/track/RangerPadFinishDetector.h"
#include "game/track/FallDetector.h"
#include "game/track/GateVisualController.h"
#include "game/track/MusicGate.h"
#include "game/track/ScaleGate.h"
#include "game/track/JumpPad.h"
#include "game/track/JumpPadBoss.h"
#include "game/track/ObstacleColliderController.h"
#include "game/track/ObstacleController.h"
#include "game/track/OpenableBridge.h"
#include "game/track/PlatformButton.h"
#include "game/track/RangerPad.h"
#include "game/track/WoodenBox.h"

using namespace game;

namespace {

// gtest builds a new fixture for each TEST_F, so each test starts with its own store and runtime.
// The usual order in a test is Open, then RunPast or Grow to bring the crowd to a known place and
// size, then checks of the crowd's own count against Bodies().
class TrackSceneTest : public ::testing::Test {
protected:
    // The store is set before the game systems are installed, so progress goes to memory from the
    // start. The zero fade lets the scene change finish within the few frames that Open runs.
    void SetUp() override {
        SaveManager::SetStore(&store);
        InstallGameSystems(rt);
        RegisterGameContent(rt);
        Manager::SetSceneFadeDuration(0.0f);
    }
    // Chooses the level through the saved progress and not by an argument to the scene, which is
    // why BuiltLevel is checked afterwards. It may be called again within one test: the scene is
    // loaded anew and session and crowd are replaced, so pointers taken from the earlier scene
    // must be fetched again.
    void Open(int level) {
        SaveManager::PlayerProgressData().UnlockedLevel = level;
        ASSERT_TRUE(Manager::Load(PlaySceneController::GAMEPLAY_SCENE));
        // The load and the scene's set-up need some frames before the controller and its crowd can
        // be read.
        rt.RunFrames(5);
        session = PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->BuiltLevel(), level);
        crowd = dynamic_cast<CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr);
    }
    // Brings the crowd to an exact size by passing the difference: with 9 stickmen, Grow(30) asks
    // for 21 more. Because the result doesn't depend on what the road did to the crowd earlier,
    // tests call it right before the part they measure.
    void Grow(int to) {
        crowd->UpdateStickmanNumber(to - crowd->GetNumberOfStickman(), true);
        rt.RunFrames(20);
        ASSERT_EQ(crowd->GetNumberOfStickman(), to);
    }
    // Counts the living bodies in the world, independently of the number the crowd keeps.
    // Comparing the two shows a death that lowered the number twice, or one that never lowered it.
    // A body counts only while it isn't dying and its object is still on layer 6.
    size_t Bodies() {
        size_t alive = 0;
        for (SingleStickmanController* body : rt.GetWorld().FindObjectsOfType<SingleStickmanController>())
            if (!body->GetDieStatus() && body->Owner().Layer() == 6)
                ++alive;
        return alive;
    }
    // Runs the crowd straight ahead (finger held still) until it passes `z` or time runs out.
    void RunPast(float z) {
        // Reaching z isn't guaranteed on return: the loop also stops when the level ends or after
        // 3600 frames, which is 60 s of game time. Ten more frames run with the finger still down,
        // so the crowd normally stops somewhat beyond z; leave room for that when choosing a
        // stopping point.
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        for (int i = 0; i < 60 * 60 && crowd->GetForwardPosition() < z && !session->IsLevelEnded(); ++i)
            rt.Frame(1.0f / 60.0f);
        rt.RunFrames(10);
        touch->ScriptPointerUp(1);
    }
    template <class T>
    T* Spawn(const char* id, const std::string& record) {
        // Goes through the same id and record form as level data, but adds the object to the scene
        // already open. The result is null both when no object was made and when its root lacks a
        // T, so callers assert it before use.
        engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {id, record});
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* Find() {
        // Takes the first match, so it suits levels that hold one object of the kind; null means
        // there is none.
        std::vector<T*> all = rt.GetWorld().FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }

    // Declared before rt and therefore destroyed after it, so the store is still there while the
    // runtime is torn down. SaveManager was given its address, so keep this order.
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    // Not owned: both this and crowd point into the loaded scene and are null until Open has run.
    PlaySceneController* session = nullptr;
    CharacterController* crowd = nullptr;
};

TEST_F(TrackSceneTest, DeadlyPartKillsEachBodyThatTouchesItExactlyOnce) {
    Open(0);
    Grow(10);
    // Touched twice by the same body: one death, one stickman less.
    auto* block = Spawn<ObstacleController>(TrackObjectIds::SLIDE_BLOCK,
                                            R"({"Postion":{"x":0.0,"y":0.0,"z":200.0},"MoveTime":0.0})");
    ASSERT_NE(block, nullptr);
    auto* deadly = block->_model.Get()->GetComponent<ObstacleColliderController>();
    ASSERT_NE(deadly, nullptr);
    SingleStickmanController* body = rt.GetWorld().FindObjectsOfType<SingleStickmanController>().front();
    engine::Collider* collider = body->Owner().GetComponent<engine::Collider>();
    // The trigger is called directly with one body's collider, while the block stands at z = 200,
    // far from the crowd. Only these two calls can therefore cause the death, and the count must
    // go from 10 to 9, not to 8.
    deadly->OnTriggerEnter(*collider);
    deadly->OnTriggerEnter(*collider);
    rt.RunFrames(30);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 9);
    EXPECT_EQ(Bodies(), 9u);

    // The crowd runs into a still block in its path: the bodies that touch it die, once each.
    Grow(30);
    // With no move time and a zero move target, the block stays on the middle line at z = 25,
    // where the straight run meets it.
    Spawn<ObstacleController>(TrackObjectIds::SLIDE_BLOCK,
                              R"({"Postion":{"x":0.0,"y":0.0,"z":25.0},"StartMoveTarget":{"x":0.0,"y":0.0,"z":0.0},"MoveTime":0.0})");
    // Stops after the block at 25 but well before the first one, which still stands at z = 200.
    RunPast(35.0f);
    // How many bodies touch the block depends on how the crowd is spread, so the test only asks
    // for some losses and some survivors; the exact check is that both counts agree.
    const int count = crowd->GetNumberOfStickman();
    EXPECT_LT(count, 30) << "the block is deadly";
    EXPECT_GT(count, 0);
    EXPECT_EQ(static_cast<size_t>(count), Bodies()) << "every death lowered the count once";
}

TEST_F(TrackSceneTest, RaisedDrawbridgeDropsEveryBodyIntoTheGapOnceEach) {
    Open(7); // a 10-unit gap at z = 80 under a drawbridge whose button stands at x = 4
    // The crowd is set to 12 only at z = 50, so whatever lies earlier on the road can't change the
    // number, and the gap at z = 80 is still ahead.
    RunPast(50.0f);
    Grow(12);
    auto* bridge = Find<OpenableBridge>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_FALSE(bridge->IsDeckOn());
    // The straight run passes the button at x = 4 without pressing it, so the deck stays up.
    // Losing the last stickman ends the level, which also ends this run before z = 95.
    RunPast(95.0f);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 0) << "nobody crosses a raised bridge";
    EXPECT_EQ(Bodies(), 0u);
    EXPECT_TRUE(session->IsLevelEnded());
    EXPECT_FALSE(bridge->IsDeckOn());
}

TEST_F(TrackSceneTest, ButtonLowersTheDrawbridgeAndTheCrowdCrosses) {
    Open(7);
    RunPast(50.0f);
    Grow(12);
    auto* bridge = Find<OpenableBridge>();
    ASSERT_NE(bridge, nullptr);
    // The button stands at x = 4, z = 60: the crowd's body parent is steered over it.
    auto* button = bridge->_button.Get()->GetComponent<PlatformButton>();
    SingleStickmanController* body = rt.GetWorld().FindObjectsOfType<SingleStickmanController>().front();
    // The button is pressed by handing it a stickman's collider; the crowd itself keeps to the
    // straight line, as in the test before. The button's press is thus the one difference between
    // the two outcomes.
    button->OnTriggerEnter(*body->Owner().GetComponent<engine::Collider>());
    ASSERT_TRUE(button->IsActivated());
    // The gap runs from z = 80 to 90, so at 100 the whole crowd should have left the deck.
    RunPast(100.0f);
    EXPECT_TRUE(bridge->IsDeckOn());
    EXPECT_EQ(crowd->GetNumberOfStickman(), 12) << "all across the lowered bridge";
    EXPECT_EQ(Bodies(), 12u);
}

TEST_F(TrackSceneTest, JumpPadCarriesTheCrowdOverTheGapAndWithoutItBodiesFall) {
    // The second pass is the control: same level, same crowd size, but no pad. Without it, 20
    // survivors could also mean that the gap never drops anybody.
    for (bool withPad : {true, false}) {
        Open(5); // a jump pad at z = 69 before a 6-unit gap at z = 70 under a sliding bridge
        RunPast(40.0f);
        Grow(20);
        auto* pad = Find<JumpPad>();
        ASSERT_NE(pad, nullptr);
        // Switched while the crowd is near z = 40, before it can reach the pad at z = 69.
        pad->Owner().SetActive(withPad);
        RunPast(85.0f);
        if (withPad) {
            EXPECT_EQ(crowd->GetNumberOfStickman(), 20) << "bodies in the air do not fall";
            // Passing the pad records it as the session's latest step.
            EXPECT_EQ(session->GetSessionData().StepId, "JumpPad");
        } else {
            EXPECT_LT(crowd->GetNumberOfStickman(), 20) << "the sliding bridge alone loses some";
        }
        // Holds in both passes: nobody lost with the pad, and each fall counted once without it.
        EXPECT_EQ(static_cast<size_t>(crowd->GetNumberOfStickman()), Bodies());
    }
}

TEST_F(TrackSceneTest, RangerPadArmsTheCrowdAndItsVolleysBreakTheBoxes) {
    Open(8); // gates, then a 40-unit stretch at z = 100 with two 15-point boxes at its end
    RunPast(80.0f);
    Grow(40);
    auto* pad = Find<RangerPad>();
    ASSERT_NE(pad, nullptr);
    // The stretch covers z = 100 to 140, so 110 lies inside it and the next stop at 150 lies past
    // its end. The two checks of the range group depend on this.
    RunPast(110.0f);
    EXPECT_TRUE(pad->IsActivated());
    EXPECT_TRUE(crowd->GetIfIsRangeGroup()) << "archers on the stretch";
    RunPast(150.0f);
    auto* left = pad->_leftWoodenBox.Get()->GetComponent<WoodenBox>();
    auto* right = pad->_rightWoodenBox.Get()->GetComponent<WoodenBox>();
    // Broken boxes lose their behaviour 2 s later; either way they are down.
    EXPECT_TRUE(left == nullptr || left->IsDead());
    EXPECT_TRUE(right == nullptr || right->IsDead());
    EXPECT_FALSE(crowd->GetIfIsRangeGroup()) << "fighters again past the stretch";
    EXPECT_EQ(static_cast<size_t>(crowd->GetNumberOfStickman()), Bodies());
    // The boxes hold 30 points together. Had the crowd paid for them with bodies, one per point,
    // only 10 of the 40 would be left, so more than 30 survivors means that arrows took most of
    // the points.
    EXPECT_GT(crowd->GetNumberOfStickman(), 30) << "the arrows did the work";
}

TEST_F(TrackSceneTest, StandingBoxDisarmsAndSlowsTheCrowdAndTakesOneStickmanPerPoint) {
    Open(0);
    Grow(30);
    // Boxes too strong for the volleys: the crowd runs into one.
    auto* pad = Spawn<RangerPad>(TrackObjectIds::RANGER_PAD,
                                 R"({"Postion":{"x":0.0,"y":0.0,"z":20.0},"BoxesDistance":20.0,"LeftBoxHP":0,"RightBoxHP":0})");
    ASSERT_NE(pad, nullptr);
    rt.RunFrames(1); // past its own set-up
    // One box in the middle of the road with more points than the volleys have arrows.
    auto* box = pad->_rightWoodenBox.Get();
    // The offset counts back from the end of the stretch: 20 + 20 - 6 = 34.
    box->GetTransform().SetLocalPosition({0.0f, 0.0f, -6.0f}); // at z = 34, inside the stretch
    // The box starts with no points from the record, so it gets its 300 here, ten for each of the
    // 30 stickmen. That keeps it standing when the crowd arrives.
    pad->SetUpBox(box, 300);
    // Stops inside the stretch but short of the box, so the crowd is still armed when the numbers
    // below are taken.
    RunPast(30.0f);
    auto* wooden = box->GetComponent<WoodenBox>();
    ASSERT_NE(wooden, nullptr);
    // Both values are taken after some volleys may have hit, so the later comparison covers only
    // what happens from here on.
    const int before = crowd->GetNumberOfStickman();
    const int hpBefore = wooden->GetHP();
    EXPECT_TRUE(crowd->GetIfIsRangeGroup());
    RunPast(34.0f);
    EXPECT_FALSE(crowd->GetIfIsRangeGroup()) << "the box disarms the crowd";
    EXPECT_FLOAT_EQ(crowd->GetMovementController()->GetSplineFollower()->Speed(), 5.0f) << "crawling";
    EXPECT_LT(crowd->GetNumberOfStickman(), before) << "stickmen die on the box";
    // This can't be an equality, because arrows that hit between the two readings also take
    // points. For example, 5 stickmen lost must go with at least 5 points gone.
    EXPECT_GE(hpBefore - wooden->GetHP(), before - crowd->GetNumberOfStickman())
        << "each stickman lost on it took a point (arrows take more)";
    EXPECT_EQ(static_cast<size_t>(crowd->GetNumberOfStickman()), Bodies());
}

TEST_F(TrackSceneTest, CrowdOfAHundredRunsLevelTenAsDesigned) {
    // Level 10: a ranger pad at z = 40 with two 20-point boxes at z = 70, a drawbridge over the
    // gap at z = 100 whose button lies on the straight line at z = 85, then two gate pairs.
    Open(10);
    Grow(100);
    auto* pad = Find<RangerPad>();
    auto* bridge = Find<OpenableBridge>();
    // Both are fetched before the run, because the level builds them when it opens and the checks
    // afterwards need their state.
    ASSERT_TRUE(pad && bridge);
    RunPast(130.0f);
    EXPECT_TRUE(pad->IsActivated());
    auto* left = pad->_leftWoodenBox.Get()->GetComponent<WoodenBox>();
    auto* right = pad->_rightWoodenBox.Get()->GetComponent<WoodenBox>();
    EXPECT_TRUE(left == nullptr || left->IsDead()) << "left box broken";
    EXPECT_TRUE(right == nullptr || right->IsDead()) << "right box broken";
    EXPECT_TRUE(bridge->IsDeckOn()) << "the button lowered the bridge";
    const int survivors = crowd->GetNumberOfStickman();
    // The two boxes hold 40 points, so breaking them with bodies would leave about 60. The floor
    // of 90 allows ten losses on the whole way through boxes, button and bridge; the ceiling of
    // 100 shows that nothing on the way added stickmen.
    EXPECT_GE(survivors, 90) << "the volleys broke the boxes and everyone crossed";
    EXPECT_LE(survivors, 100);
    EXPECT_EQ(static_cast<size_t>(survivors), Bodies());
    EXPECT_FALSE(session->IsLevelEnded());
}

} // namespace

namespace {

/// Records the road's sound calls.
class RecordingSounds : public ISoundVibration {
public:
    void PlayWinSound() override {}
    void PlayCoinrewardSound() override {}
    void PlayCoinFlySound() override {}
    void PlayButtonUISound() override {}
    void PlayPrizeOpenPanelSound() override {}
    void PlayLoseSound() override {}
    void Vibrate(engine::HapticPreset) override {}
    void PlayJumpSound() override { ++jumps; }
    void PlayObstacleButtonSound() override { ++buttons; }
    // Keeps the gate's address together with its character name, so a test can tell which gate was
    // started and compare it with the one turned up later.
    void StartGateMusic(engine::GameObject& gate, const std::string& character) override {
        started.push_back({&gate, character});
    }
    void TurnUpGateMusic(engine::GameObject& gate) override { turnedUp.push_back(&gate); }

    int jumps = 0;
    int buttons = 0;
    // The addresses serve only as identities to compare. They are stored as plain pointers and
    // must not be followed, since the gate may be gone by then.
    std::vector<std::pair<const void*, std::string>> started;
    std::vector<const void*> turnedUp;
};

// Builds the smallest record a gate needs: a place on the middle line and a size. std::to_string
// writes six decimals, so 15.0f becomes 15.000000, which is still a valid JSON number.
std::string GateAt(float z, float size = 2.0f) {
    return R"({"Position":{"x":0.0,"y":0.0,"z":)" + std::to_string(z) + R"(},"GateSize":)" + std::to_string(size) + "}";
}

} // namespace

TEST_F(TrackSceneTest, ScaleGateShrinksTheCrowdToHalfOnce) {
    Open(0);
    Grow(5);
    auto* gate = Spawn<ScaleGate>(GateTemplateIds::SCALE_GATE, GateAt(15.0f));
    ASSERT_NE(gate, nullptr);
    // The gate stands at z = 15, so the whole small crowd has passed it by 22.
    RunPast(22.0f);
    EXPECT_TRUE(gate->IsUsed());
    // The shrinking takes time; the scale is read only once it has had 60 frames to settle.
    rt.RunFrames(60);
    // The scale is applied to the crowd's root, so all bodies shrink together and none has to be
    // changed singly.
    EXPECT_NEAR(crowd->GetCrowdRoot()->GetTransform().LocalScale().x, 0.5f, 1e-3f);
    EXPECT_EQ(session->GetSessionData().StepId, "ScaleGate");
    EXPECT_EQ(crowd->GetNumberOfStickman(), 5) << "a scale gate changes no count";
}

TEST_F(TrackSceneTest, MusicGateTurnsItsCharacterUpOnceAndLosesItsFrame) {
    RecordingSounds sounds;
    // Must come before the gate is spawned, because its music starts within the first frames and
    // that call is checked below.
    SoundVibration::SetManager(&sounds);
    Open(0);
    Grow(5);
    engine::GameObject* copy =
        SpawnStageObject(rt.GetResources(), {"MusicGate_Bopper", GateAt(15.0f)});
    ASSERT_NE(copy, nullptr);
    auto* gate = copy->GetComponent<MusicGate>();
    rt.RunFrames(2);
    ASSERT_EQ(sounds.started.size(), 1u) << "its music starts once, silent";
    EXPECT_EQ(sounds.started[0].second, "Bopper");
    EXPECT_EQ(copy->GetComponentInChildren<engine::ui::WorldText>()->text, "Bopper");
    RunPast(22.0f);
    ASSERT_EQ(sounds.turnedUp.size(), 1u);
    // The same address in both lists proves that the gate turned up is the one whose music was
    // started.
    EXPECT_EQ(sounds.turnedUp[0], sounds.started[0].first);
    EXPECT_TRUE(gate->IsTurnedUp());
    EXPECT_TRUE(copy->ActiveSelf()) << "the gate stays for its music";
    // The search is told to include inactive objects, since the frame has been switched off by now
    // and would otherwise not be found.
    EXPECT_FALSE(copy->GetComponentInChildren<GateVisualController>(true)->Owner().ActiveSelf());
    EXPECT_EQ(session->GetSessionData().StepId, "MusicGate_Bopper");
    EXPECT_FALSE(session->IsHorror());
    // The recorder is local to this test, so the manager must not keep its address after the test
    // ends.
    SoundVibration::SetManager(nullptr);
}

TEST_F(TrackSceneTest, BlackGateTurnsTheLevelHorrorEvenWhenTheCrowdIsBusy) {
    Open(0);
    Grow(5);
    int broadcasts = 0;
    // Counts into a local by reference. The listener is declared after the counter and so goes
    // away before it.
    auto listener = ServicesDispatch::Add<CallbackService>(BlackGate::HORROR_THEME, [&](CallbackService&) { ++broadcasts; });
    engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {"BlackGate_Jinx", GateAt(40.0f)});
    ASSERT_NE(copy, nullptr);
    auto* gate = copy->GetComponent<BlackGate>();
    rt.RunFrames(2);
    // The gate stands at z = 40, out of the crowd's reach, and is entered by a direct call, so the
    // busy state is exactly what this test sets.
    crowd->SetCharacterBusy();
    gate->OnEnterTheGate(*crowd);
    // The order of effects matters: the horror theme is raised even for a busy crowd, while the
    // frame and the music react only when the crowd is free.
    EXPECT_TRUE(session->IsHorror());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(copy->GetComponentInChildren<GateVisualController>(true)->Owner().ActiveSelf())
        << "busy: its frame stays";
    EXPECT_FALSE(gate->IsTurnedUp());
    // These frames let the busy state run out, so the second pass is a normal one and takes the
    // frame away.
    rt.RunFrames(30);
    gate->OnEnterTheGate(*crowd);
    EXPECT_EQ(broadcasts, 2) << "every pass raises it again";
    EXPECT_FALSE(copy->GetComponentInChildren<GateVisualController>(true)->Owner().ActiveSelf());
}

TEST_F(TrackSceneTest, GatesWithOnlyAPlacementWriteBackTheirRecord) {
    Open(0);
    // The export is compared as text, so this string must match what the gates write exactly: the
    // same fields, in the same order, with the same number format. A new field in the gate's
    // record means changing it here too.
    const std::string record =
        R"({"Position":{"x":1.0,"y":0.0,"z":30.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"GateSize":2.0})";
    for (const char* id : {"ScaleGate", "MusicGate_Kazoo", "BlackGate_Nacho"}) {
        engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {id, record});
        ASSERT_NE(copy, nullptr) << id;
        rt.RunFrames(1);
        // The round trip must give back the full id, including the character part, and one entry
        // for one object.
        const std::vector<StageObjectData> out = ExportStageObjects({copy->GetComponent<IStageObject>()});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].ObjectID, id);
        EXPECT_EQ(out[0].ObjectData, record) << id;
        // A GateSize of 2 must give a trigger 12 units wide, so the size from the record has
        // really reached the collider.
        EXPECT_FLOAT_EQ(copy->GetComponent<engine::BoxCollider>()->Size().x, 12.0f) << id;
    }
}

TEST(TrackLevelData, EveryTrackObjectKindAppearsInLevelsFourToTen) {
    // This test uses no fixture and opens no scene: it reads the level data and checks it against
    // the registered templates, so the content must be registered first.
    engine::Runtime rt{game::GameRuntimeOptions()};
    RegisterGameContent(rt);
    // These are compared as prefixes of the object ids. The last two end in an underscore so that
    // they match a gate of any character.
    std::vector<std::string> kinds = {TrackObjectIds::SLIDE_BLOCK, TrackObjectIds::SPIN_BAR,  TrackObjectIds::SPIN_HAMMER,
                                      TrackObjectIds::CRUSHER,     TrackObjectIds::JUMP_PAD,  TrackObjectIds::BRIDGE,
                                      TrackObjectIds::OPENABLE_BRIDGE, TrackObjectIds::RANGER_PAD, "ScaleGate",
                                      "MusicGate_", "BlackGate_"};
    std::vector<int> seen(kinds.size(), 0);
    for (int level = 4; level <= 10; ++level) {
        const StageData data = LoadStageData(rt.GetResources(), level);
        ASSERT_FALSE(data.GetStageObjectsData().empty()) << "level " << level;
        int gates = 0;
        for (const StageObjectData& entry : data.GetStageObjectsData()) {
            // An entry without a template under this path couldn't be built, so each id in the
            // data is checked, not only the kinds listed above.
            EXPECT_TRUE(rt.GetResources().HasTemplate("LevelObjects/" + entry.ObjectID)) << entry.ObjectID;
            gates += entry.ObjectID == "MultiplierGate";
            // rfind with start 0 can match only at the front, which makes it a prefix test:
            // MusicGate_Kazoo gives 0 for MusicGate_ and counts, while a match further inside an
            // id would not.
            for (size_t k = 0; k < kinds.size(); ++k)
                if (entry.ObjectID.rfind(kinds[k], 0) == 0)
                    ++seen[k];
        }
        EXPECT_GE(gates, 4) << "level " << level << " grows the crowd with gates";
    }
    // The counts are summed over all seven levels, so a kind may be absent from some of them as
    // long as one has it.
    for (size_t k = 0; k < kinds.size(); ++k)
        EXPECT_GT(seen[k], 0) << kinds[k] << " appears in no level";
}

TEST_F(TrackSceneTest, HoleFallVolumeDropsTheBodiesOverTheGapOnceEach) {
    Open(9); // a left hole from z = 50 to 90: the road is missing from x = -6 to -1.5
    RunPast(40.0f);
    Grow(40); // wide enough to spill over the hole's edge when running down the middle
    // The hole ends at z = 90, so at 95 the bodies beside it are past the danger and the count is
    // settled.
    RunPast(95.0f);
    const int count = crowd->GetNumberOfStickman();
    // The limits are loose on purpose of the spread: the hole's edge at x = -1.5 lies left of the
    // middle line, so only part of the crowd runs over it.
    EXPECT_LT(count, 40) << "bodies over the hole fell";
    EXPECT_GT(count, 10) << "bodies over the road stayed";
    EXPECT_EQ(static_cast<size_t>(count), Bodies()) << "each fall lowered the count once";
}

namespace {

// Bursts of `particles` seen over `seconds`: each time its count rises from nothing.
int CountBursts(engine::Runtime& rt, engine::ParticleSystem& particles, double seconds) {
    // A burst is a step from zero particles to some. One already in the air at the start isn't
    // counted, and two that overlap count as one, so the effect must die out between bursts for
    // the number to be right.
    int bursts = 0;
    size_t last = particles.ParticleCount();
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        rt.Frame(1.0f / 60.0f);
        const size_t now = particles.ParticleCount();
        bursts += last == 0 && now > 0 ? 1 : 0;
        last = now;
    }
    return bursts;
}

} // namespace

TEST_F(TrackSceneTest, CrusherRaisesDustEachTimeItsHeadMeetsTheRoadAndNeverInTheAir) {
    struct Case {
        float x;
        bool overRoad;
    };
    // At x = 40 the crusher stands beside the road. It slams just as often there, so the case
    // shows that dust depends on the ground below and not on the animation alone.
    for (const Case c : {Case{0.0f, true}, Case{40.0f, false}}) {
        Open(0);
        auto* crusher = Spawn<ObstacleController>(
            TrackObjectIds::CRUSHER, R"({"Postion":{"x":)" + std::to_string(c.x) +
                                         R"(,"y":0.0,"z":150.0},"TimeBetweenAction":1.0,"TimeWaitAfterAction":0.5})");
        ASSERT_NE(crusher, nullptr);
        auto* dust = crusher->Owner().GetComponentInChildren<EffectControllerOnImpact>();
        ASSERT_NE(dust, nullptr) << "the crusher's template carries its impact effect";
        auto* particles = dust->Owner().GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        auto* animator = crusher->Owner().GetComponentInChildren<ObstacleAnimator>();
        ASSERT_NE(animator, nullptr);
        // One cycle: slam, 1 s down, rise, 1.5 s up: 2.5 s. Three cycles, three slams.
        const int bursts = CountBursts(rt, *particles, 7.4);
        // Checked in both cases, so that zero bursts off the road can't be explained by a crusher
        // that never moved.
        EXPECT_EQ(animator->StartCount(), 3);
        EXPECT_EQ(bursts, c.overRoad ? 3 : 0) << (c.overRoad ? "one puff per slam" : "no road, no dust");
    }
}

TEST_F(TrackSceneTest, JumpPadBoardsFlexUnderLandingStickmenOneFlexAtATime) {
    Open(0);
    Grow(12);
    auto* pad = Spawn<JumpPad>(TrackObjectIds::JUMP_PAD, R"({"Postion":{"x":0.0,"y":0.0,"z":20.0},"NumberOfPads":4})");
    ASSERT_NE(pad, nullptr);
    rt.RunFrames(2);
    auto* flex = pad->Owner().GetComponent<OnTriggerEvent>();
    ASSERT_NE(flex, nullptr) << "the pad's template sets its reaction";
    ASSERT_EQ(flex->triggerEvent.size(), 1u);
    // Each pad holds its moving part as a child named Board, so four pads must give four boards;
    // renaming that child in the template breaks this search.
    std::vector<engine::Transform*> boards;
    for (const auto& one : pad->GetPads())
        for (engine::Transform* part : one.Get()->GetTransform().Children())
            if (part->Owner().Name() == "Board")
                boards.push_back(part);
    ASSERT_EQ(boards.size(), 4u);

    // The crowd's main body is no stickman: it does not flex the boards.
    pad->Owner().GetComponent<OnTriggerEvent>()->OnTriggerEnter(*crowd->_collider.Get());
    rt.RunFrames(3);
    EXPECT_FLOAT_EQ(boards[0]->LocalScale().y, 1.0f);

    float highest = 1.0f;
    auto* touch = rt.GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(1, {270, 300});
    // RunPast isn't used here because the board's scale has to be read after every frame to catch
    // its peak. The loop gives up after 360 frames, or 6 s.
    for (int i = 0; i < 60 * 6 && crowd->GetForwardPosition() < 30.0f; ++i) {
        rt.Frame(1.0f / 60.0f);
        highest = std::max(highest, boards[0]->LocalScale().y);
        // This is the ceiling for one flex. Twelve stickmen land close together, and flexes that
        // added up would go beyond it.
        EXPECT_LE(boards[0]->LocalScale().y, 1.61f) << "flexes never pile up";
    }
    touch->ScriptPointerUp(1);
    // Gives the last flex time to end before the boards are checked for their resting scale.
    rt.RunFrames(30);
    EXPECT_GT(highest, 1.2f) << "the boards flexed under the stickmen";
    for (engine::Transform* board : boards)
        EXPECT_NEAR(board->LocalScale().y, 1.0f, 1e-4f) << "and came back";
    EXPECT_EQ(crowd->GetNumberOfStickman(), 12);
}

TEST_F(TrackSceneTest, FinishDetectorTurnsTheCrowdBackWhenTheStretchMissedItsExit) {
    // With the stretch's own trigger gone while the crowd is on it, no exit reaches the pad:
    // only the detector past its end can turn the crowd back into fighters.
    for (bool withDetector : {true, false}) {
        Open(0);
        Grow(10);
        auto* pad = Spawn<RangerPad>(TrackObjectIds::RANGER_PAD,
                                     R"({"Postion":{"x":0.0,"y":0.0,"z":20.0},"BoxesDistance":20.0,"LeftBoxHP":0,"RightBoxHP":0})");
        ASSERT_NE(pad, nullptr);
        rt.RunFrames(1);
        auto* detector = pad->Owner().GetComponentInChildren<RangerPadFinishDetector>();
        ASSERT_NE(detector, nullptr) << "the pad's template places its finish detector";
        // The stretch starts at z = 20 and is 20 long, so the detector must stand its fixed
        // distance past 40.
        EXPECT_NEAR(detector->GetTransform().Position().z, 20.0f + 20.0f + RangerPad::FINISH_DETECTOR_Z, 1e-3f);
        detector->Owner().SetActive(withDetector);
        RunPast(28.0f);
        ASSERT_TRUE(crowd->GetIfIsRangeGroup());
        // Done while the crowd is inside, at about z = 28: it has already been armed by entering,
        // and with the collider off its leaving goes unnoticed.
        pad->Owner().GetComponent<engine::BoxCollider>()->SetEnabled(false);
        RunPast(48.0f);
        // With the detector the crowd must be fighters again; without it, it must still be
        // archers. The second pass proves that nothing else turns the crowd back.
        EXPECT_EQ(crowd->GetIfIsRangeGroup(), !withDetector) << (withDetector ? "turned back" : "nothing turned it back");
    }
}

TEST_F(TrackSceneTest, TheBossPadThrowsHigherThanARoadPadAndShrinksTheCrowdOnItsMainBody) {
    struct Case {
        const char* path;
        float power;
        bool shrinks;
    };
    for (const Case& c : {Case{"LevelObjects/JumpPad", JumpPad::JUMP_POWER, false},
                          Case{JUMP_PAD_BOSS_TEMPLATE, JumpPadBoss::BOSS_JUMP_POWER, true}}) {
        Open(0);
        Grow(3);
        // Made straight from its template path and without a record, because the boss pad isn't
        // level data. The position is set by hand, far ahead of the crowd, so the pad is touched
        // only by the calls below.
        engine::GameObject* object = rt.GetResources().Instantiate(c.path);
        ASSERT_NE(object, nullptr) << c.path;
        object->GetTransform().SetPosition({0.0f, 0.0f, 150.0f});
        rt.RunFrames(2);
        // Asking for a JumpPad finds the boss pad as well, so both cases run through the same
        // calls and differ only in power, shrinking and export.
        auto* pad = object->GetComponent<JumpPad>();
        ASSERT_NE(pad, nullptr);
        SingleStickmanController* body = rt.GetWorld().FindObjectsOfType<SingleStickmanController>().front();
        const float ground = body->GetTransform().LocalPosition().y;
        pad->OnTriggerEnter(*body->Owner().GetComponent<engine::Collider>());
        float highest = ground;
        // One second of frames is enough to hold the top of the jump. The height is measured from
        // where the body stood, so the expected rise equals the pad's power.
        for (int i = 0; i < 60; ++i) {
            rt.Frame(1.0f / 60.0f);
            highest = std::max(highest, body->GetTransform().LocalPosition().y);
        }
        EXPECT_NEAR(highest - ground, c.power, 0.1f) << c.path;
        // The main body, not a stickman, is what sets off the shrinking; on the road pad the same
        // call must leave the scale at 1.
        pad->OnTriggerEnter(*crowd->_collider.Get());
        rt.RunFrames(30);
        EXPECT_NEAR(crowd->GetCrowdRoot()->GetTransform().LocalScale().x, c.shrinks ? JumpPadBoss::CROWD_SCALE : 1.0f, 1e-3f)
            << c.path;
        std::optional<std::string> id, data;
        pad->ExportData(id, data);
        // A road pad fills in its id on export, while the boss pad must leave it empty, which
        // keeps it out of saved levels.
        EXPECT_EQ(id.has_value(), !c.shrinks) << "the boss pad is no level data";
    }
}
