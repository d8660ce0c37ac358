/*
 * Drives the crowd's brain by direct calls and by events on the global bus, then checks the count,
 * the label, the bodies, the path speed and the session's lose call. CountingVisual takes the
 * place of the real group visual and records what the brain asks of it. Player data goes into the
 * session before the crowd is built, and one frame must pass so that Start has run before a test
 * acts. The event bus is a singleton, so a crowd that is finished with has to be destroyed before
 * its listeners are gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdTestSupport.h"
#include "engine/input/TouchInput.h"
#include "game/core/GameConstants.h"

using namespace crowdtest;
using game::BrainState;
using game::GamePlayEvents;

namespace {

class CharacterControllerTest : public ::testing::Test {
protected:
    // The crowd starts with unitLevel + 1 stickmen, so Make(9) gives ten and Make(0) a single one.
    BareCrowd Make(int unitLevel) {
        session.playerData = MakePlayerData(rt, unitLevel);
        BareCrowd c = MakeBareCrowd<CountingVisual>(rt, &session);
        rt.Frame(1.0f / 60.0f); // Start
        return c;
    }
    static CountingVisual& Visual(const BareCrowd& c) {
        return *c.stickmanParent->GetComponent<CountingVisual>();
    }

    engine::Runtime rt;
    CrowdSaves globals;
    ScriptedSession session;
};

} // namespace

TEST_F(CharacterControllerTest, StartsWithTheUnitUpgradeLevelPlusOne) {
    struct Case {
        int unitLevel;
        int expected;
    };
    for (Case k : std::vector<Case>{{0, 1}, {3, 4}, {9, 10}}) {
        // Every case has its own runtime, saves and session, so no crowd or upgrade carries over
        // from the case before.
        engine::Runtime local;
        CrowdSaves fresh;
        ScriptedSession s;
        s.playerData = MakePlayerData(local, k.unitLevel);
        BareCrowd c = MakeBareCrowd<CountingVisual>(local, &s);
        local.Frame(1.0f / 60.0f);
        EXPECT_EQ(c.brain->GetNumberOfStickman(), k.expected) << "unit level " << k.unitLevel;
        EXPECT_EQ(Visual(c).bodies, k.expected);
        EXPECT_EQ(c.indicator->Text(), std::to_string(k.expected));
    }
}

TEST_F(CharacterControllerTest, ABoughtUpgradeAddsExactlyOneStickman) {
    BareCrowd c = Make(2);
    session.playerData->UpgradeUnit();
    // Level 2 started the crowd with three. The upgrade reaches the running crowd through the
    // player data, without a call on the brain.
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 4);
    EXPECT_EQ(Visual(c).bodies, 4);
}

TEST_F(CharacterControllerTest, ANegativeChangeLowersTheCountButRemovesNoBody) {
    BareCrowd c = Make(9); // 10
    c.brain->UpdateStickmanNumber(-4, true);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 6);
    EXPECT_EQ(c.indicator->Text(), "6");
    EXPECT_EQ(Visual(c).bodies, 10) << "bodies leave only by dying";
    EXPECT_NE(c.brain->GetBrainState(), BrainState::Died);

    // Each death lowers the count by one; the bodies follow one by one.
    c.brain->RemoveSingleStickman(nullptr);
    // Count and bodies each drop by one, from 6 to 5 and from 10 to 9, so the four surplus bodies
    // are still there.
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 5);
    EXPECT_EQ(Visual(c).bodies, 9);

    // Growing again spawns only what is missing beyond the bodies still standing.
    c.brain->UpdateStickmanNumber(7, true);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 12);
    // Seven were added, but nine bodies were standing for a count of 5, so only three new ones are
    // spawned to reach 12.
    EXPECT_EQ(Visual(c).bodies, 12);
}

TEST_F(CharacterControllerTest, GrowthIsAnnouncedWithTheAmountAndPosition) {
    BareCrowd c = Make(0);
    int added = 0, spawns = 0;
    c.brain->OnMultiplyStickmans.Add([&](int n, glm::vec3) { added += n; });
    c.brain->OnSpawnNewStickman.Add([&] { ++spawns; });
    c.brain->UpdateStickmanNumber(25, true);
    c.brain->UpdateStickmanNumber(-3, true);
    c.brain->UpdateStickmanNumber(0, true);
    // Only the growth of 25 is announced, in one event that carries the whole amount. The loss of
    // 3 and the change of 0 must raise neither event, or these totals would differ.
    EXPECT_EQ(added, 25);
    EXPECT_EQ(spawns, 1);
}

TEST_F(CharacterControllerTest, DrivingTheCountToZeroKillsOnceAndLosesHalfASecondLater) {
    BareCrowd c = Make(4); // 5
    int dieEvents = 0;
    c.brain->OnGroupDie.Add([&] { ++dieEvents; });
    c.brain->UpdateStickmanNumber(-7, true);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), -2) << "the count may go negative and is shown unchanged";
    EXPECT_EQ(c.indicator->Text(), "-2");
    EXPECT_EQ(c.brain->GetBrainState(), BrainState::Died);
    c.brain->RemoveSingleStickman(nullptr); // a late death must not run the lose path again
    c.brain->Die();
    EXPECT_EQ(dieEvents, 1);
    EXPECT_FALSE(c.indicator->Owner().ActiveSelf()) << "the label hides on death";

    // The checks at 0.4 s and 0.6 s lie on either side of the half-second delay; the root has to
    // stay active until then.
    rt.RunSeconds(0.4);
    EXPECT_EQ(session.loseCalls, 0);
    EXPECT_TRUE(c.root->ActiveSelf());
    rt.RunSeconds(0.2);
    EXPECT_EQ(session.loseCalls, 1);
    EXPECT_FALSE(session.reward.IsWin);
    EXPECT_FALSE(c.root->ActiveSelf()) << "the crowd root is put away";
    // A further second shows that neither the late death nor the second Die call queued another
    // lose.
    rt.RunSeconds(1.0);
    EXPECT_EQ(session.loseCalls, 1);
}

TEST_F(CharacterControllerTest, ADeathAfterTheEndWasReachedLeavesTheResultToTheEnding) {
    BareCrowd c = Make(0);
    // Has to be set before the death. The only stickman then dies, the root is still put away, but
    // the lose call is skipped and the win flag keeps its value.
    session.reachedEnd = true;
    session.reward.IsWin = true;
    c.brain->RemoveSingleStickman(nullptr);
    rt.RunSeconds(1.0);
    EXPECT_EQ(session.loseCalls, 0);
    EXPECT_TRUE(session.reward.IsWin);
    EXPECT_FALSE(c.root->ActiveSelf());
}

TEST_F(CharacterControllerTest, GatesSeeTheCrowdBusyForAQuarterSecond) {
    BareCrowd c = Make(0);
    EXPECT_FALSE(c.brain->GetIsBusyStatus());
    c.brain->SetCharacterBusy();
    EXPECT_TRUE(c.brain->GetIsBusyStatus());
    // 0.2 s is inside the quarter second and 0.3 s is past it, so the two checks enclose the
    // moment the busy state ends.
    rt.RunSeconds(0.2);
    EXPECT_TRUE(c.brain->GetIsBusyStatus()) << "a second gate 0.2 s later is ignored";
    rt.RunSeconds(0.1);
    EXPECT_FALSE(c.brain->GetIsBusyStatus());
}

TEST_F(CharacterControllerTest, TheSidewaysLimitShrinksWithTheCrowd) {
    struct Case {
        int count;
        float limit;
    };
    // The bare formula gives more than the crowd may use: for one stickman it yields 5.218, while
    // the limit in force below is 5.0. At the other end the limit reaches its floor of 1.5 at 202
    // stickmen and stays there.
    EXPECT_NEAR(game::CharacterController::HorizontalLimitFor(1), 5.218f, 1e-3f);
    BareCrowd c = Make(0);
    int current = 1;
    for (Case k : std::vector<Case>{
             {1, 5.0f}, {50, 3.505f}, {100, 2.679f}, {201, 1.5005f}, {202, 1.5f}, {5000, 1.5f}}) {
        // The call takes a change, not a total, so going from 1 to 50 sends +49. The first case
        // sends 0 and checks the limit the crowd started with.
        c.brain->UpdateStickmanNumber(k.count - current, true);
        current = k.count;
        rt.RunSeconds(0.35); // the limit tweens over 0.3 s
        EXPECT_NEAR(c.movement->GetHorizontalMoveLimit(), k.limit, 1e-3f) << k.count << " stickmen";
    }
}

TEST_F(CharacterControllerTest, ListensToTheLevelLifecycleAndLeavesNothingBehind) {
    BareCrowd c = Make(0);
    auto& bus = game::GameEventsManager::Instance();
    // Exact numbers are checked here so that the zeros after the crowd is destroyed prove that
    // every one of these listeners was removed. A single crowd has two for reaching the end.
    EXPECT_EQ(bus.ListenerCount(GamePlayEvents::OnLevelStarted), 1u);
    EXPECT_EQ(bus.ListenerCount(GamePlayEvents::OnLevelLose), 1u);
    EXPECT_EQ(bus.ListenerCount(GamePlayEvents::OnLevelWin), 1u);
    EXPECT_EQ(bus.ListenerCount(GamePlayEvents::OnReachEndLevel), 2u);

    bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    EXPECT_EQ(c.brain->GetBrainState(), BrainState::Run);
    EXPECT_FLOAT_EQ(c.follower->Speed(), c.movement->_moveForwardSpeed);
    EXPECT_TRUE(c.movement->GetIsMovable());
    EXPECT_EQ(Visual(c).movingCalls, 1);

    bus.TriggerGamePlayEvent(GamePlayEvents::OnReachEndLevel);
    EXPECT_FLOAT_EQ(c.follower->Speed(), 0.0f) << "the run stops first";
    EXPECT_TRUE(Visual(c).IsStopControlling()) << "then the bodies are handed to the ending";
    EXPECT_FALSE(c.indicator->Owner().ActiveSelf());
    EXPECT_EQ(c.brain->GetBrainState(), BrainState::Run) << "the state is left as it was";

    rt.GetWorld().Destroy(c.root);
    // The listeners are counted only after another frame, which gives the destroyed crowd time to
    // unsubscribe.
    rt.Frame(1.0f / 60.0f);
    for (auto e : {GamePlayEvents::OnLevelStarted, GamePlayEvents::OnLevelLose, GamePlayEvents::OnLevelWin,
                   GamePlayEvents::OnReachEndLevel})
        EXPECT_EQ(bus.ListenerCount(e), 0u);
    session.playerData->UpgradeUnit(); // the destroyed crowd no longer listens
}

TEST_F(CharacterControllerTest, WinOrLoseStopsTheRun) {
    for (auto e : {GamePlayEvents::OnLevelWin, GamePlayEvents::OnLevelLose}) {
        BareCrowd c = Make(0);
        auto& bus = game::GameEventsManager::Instance();
        bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
        bus.TriggerGamePlayEvent(e);
        EXPECT_FLOAT_EQ(c.follower->Speed(), 0.0f);
        EXPECT_FALSE(c.movement->GetIsMovable());
        // Without this the first round's crowd would still be listening when the second round
        // sends its events.
        rt.GetWorld().Destroy(c.root);
        rt.Frame(1.0f / 60.0f);
    }
}

TEST_F(CharacterControllerTest, AFightSlowsTheCrowdAndItRunsOnWhenTheEnemyDies) {
    BareCrowd c = Make(9);
    auto& w = rt.GetWorld();
    // Awake is held back so that the enemy has its session before it wakes up.
    w.SuspendAwake();
    auto* enemyRoot = w.CreateGameObject("Enemy");
    auto* enemy = enemyRoot->AddComponent<game::CharacterController>(); // any brain will do
    enemy->SetSession(&session);
    w.ResumeAwake();
    rt.Frame(1.0f / 60.0f);

    game::GameEventsManager::Instance().TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    c.root->GetTransform().SetLocalScale(glm::vec3(2.0f)); // a scale gate
    c.brain->Attack(enemy);
    EXPECT_EQ(c.brain->GetBrainState(), BrainState::Attack);
    // The crowd keeps creeping forward at half a unit per second during a fight instead of
    // stopping.
    EXPECT_FLOAT_EQ(c.follower->Speed(), 0.5f);
    EXPECT_FALSE(c.movement->GetIsMovable());
    EXPECT_TRUE(c.movement->GetIsFighting());
    EXPECT_EQ(Visual(c).attackCalls, 1);
    EXPECT_EQ(Visual(c).attackLayer, game::GameConstants::ENEMYLAYER);

    // Nothing is called on the crowd itself here; the death of its opponent has to bring it back
    // to running at full speed.
    enemy->Die();
    EXPECT_EQ(c.brain->GetBrainState(), BrainState::Run);
    EXPECT_FLOAT_EQ(c.follower->Speed(), c.movement->_moveForwardSpeed);
    EXPECT_FALSE(c.movement->GetIsFighting());
    rt.RunSeconds(1.1);
    EXPECT_NEAR(c.root->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "the scale is tweened back to 1";
}

TEST_F(CharacterControllerTest, TheDevelopmentKeyAddsTheTemplateAmount) {
    // Added by this test alone, as the fixture has no input system.
    auto* touch = rt.AddSystem(std::make_unique<engine::TouchInput>());
    BareCrowd c = Make(0);
    touch->ScriptKeyDown(engine::InputKey::A);
    rt.Frame(1.0f / 60.0f);
    touch->ScriptKeyUp(engine::InputKey::A);
    rt.Frame(1.0f / 60.0f);
    // Two frames have passed, one with the key down and one with it released, yet the amount is
    // added only once.
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 1 + c.brain->addingStickman);
}
