/*
 * Drives single crowd bodies through death, falling, jumping, fighting and boss hits, and checks
 * how each outcome reaches the group's count, its visual list and the object pool. Most deaths are
 * reported late, after a punch, a fall or a flight, so the tests step time and read the count on
 * both sides of that moment. A body goes back to the pool afterwards and may come out again as a
 * new stickman, so nothing from its earlier life may carry over. The fixture builds a fresh world,
 * road and crowd for each test, and the tests call the bodies directly to fix the order of events.
 */
#include <gtest/gtest.h>

#include "CrowdPhysicsSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/FlipBook.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/StickmanMeshAnimator.h"

using namespace crowdtest;
using game::SingleStickmanController;

namespace {

constexpr float DT = 1.0f / 60.0f;

// The world and session are members because the crowd is given a pointer to the session, which
// must outlive the helper that builds it.
class SingleStickmanTest : public ::testing::Test {
protected:
    // The crowd has unitLevel + 1 bodies: Make(9) gives 10 and Make(29) gives 30. Half a second is
    // run before returning, so tests begin with a crowd that has already been stepped.
    TemplateCrowd Make(int unitLevel) {
        session.playerData = MakePlayerData(world.rt, unitLevel);
        MakeRoad(world.rt, 12.0f, 400.0f);
        TemplateCrowd c = SpawnTemplateCrowd(world.rt, &session, 400.0f);
        world.rt.Frame(DT);
        world.rt.RunSeconds(0.5);
        return c;
    }
    // The index refers to the visual's current list, which shrinks as bodies die. Fetch the
    // pointers needed before killing anything.
    static SingleStickmanController* Body(const TemplateCrowd& c, size_t i) {
        return c.visual->GetStickman(i)->GetComponent<SingleStickmanController>();
    }
    engine::ObjectPool& Pool() { return world.rt.Pool(); }

    CrowdWorld world;
    ScriptedSession session;
};

} // namespace

// Four ways to end the same life are called in a row: two deaths, the die animation and a fall.
// The first one wins, and the group must lose one stickman, not four.
TEST_F(SingleStickmanTest, ARoadDeathPunchesThenLowersTheCountByOneExactlyOnce) {
    TemplateCrowd c = Make(9);
    SingleStickmanController* body = Body(c, 4);
    engine::GameObject* object = &body->Owner();
    body->SetStickmanDie(true);
    body->SetStickmanDie(true);
    body->DoDieAnimation(true);
    body->Fall();
    EXPECT_TRUE(body->GetDieStatus());
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 10) << "the count drops when the punch completes";
    EXPECT_EQ(Pool().ActiveCount(game::CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT), 1u);

    // Long enough for the punch to finish, which is when the body reports its death and is
    // despawned.
    world.rt.RunSeconds(0.1);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 9);
    EXPECT_EQ(c.visual->StickmanCount(), 9u);
    EXPECT_FALSE(Pool().IsSpawned(object)) << "the body went back to the pool";
    // A further second shows that none of the repeated requests reports late.
    world.rt.RunSeconds(1.0);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 9);
    // 1.6 s have now passed since the death, just past the effect's 1.5 s life.
    world.rt.RunSeconds(0.5);
    EXPECT_EQ(Pool().ActiveCount(game::CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT), 0u)
        << "the effect lives 1.5 s";

    // The pool hands the same body out clean.
    c.brain->UpdateStickmanNumber(1, true);
    // The pool reuses the object that died, so the dead flag and the disabled collider have to be
    // reset on spawn. Otherwise the new stickman could neither be hit nor die.
    EXPECT_TRUE(Pool().IsSpawned(object));
    EXPECT_FALSE(body->GetDieStatus());
    EXPECT_TRUE(body->Owner().GetComponent<engine::Collider>()->Enabled());
    // The scale is read only after a short wait, once the body has reached full size.
    world.rt.RunSeconds(0.2);
    EXPECT_EQ(body->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 10);
}

TEST_F(SingleStickmanTest, AnEarlierLifesDeferredDeathNeverCountsForTheNext) {
    TemplateCrowd c = Make(9);
    SingleStickmanController* body = Body(c, 4);
    engine::GameObject* object = &body->Owner();
    // Two deaths of this life still to come: its own punch, and a hit someone scheduled
    // through a handle to the body.
    engine::Ref<SingleStickmanController> earlier(body);
    // The call fires 0.3 s from now, after the body has been taken back and spawned again. The
    // handle is captured by value and tested when the call runs, so it must be empty by then even
    // though the object itself is alive.
    engine::Tweens::DelayedCall(0.3f, [earlier] {
        if (auto* b = earlier.Get())
            b->SetStickmanDie(true);
    });
    body->SetStickmanDie(true);
    Pool().Despawn(object); // taken back mid-punch, as a cleared level does
    // Despawning alone ends the handle's life; the component isn't destroyed. A raw pointer would
    // still look valid here.
    EXPECT_FALSE(earlier);

    c.brain->UpdateStickmanNumber(1, true);
    ASSERT_TRUE(Pool().IsSpawned(object)) << "the same body comes out as a new stickman";
    const int count = c.brain->GetNumberOfStickman();
    // Covers both the interrupted punch and the call due at 0.3 s, so either would have shown up
    // in the count.
    world.rt.RunSeconds(0.5);
    EXPECT_FALSE(body->GetDieStatus());
    EXPECT_TRUE(Pool().IsSpawned(object));
    EXPECT_EQ(c.brain->GetNumberOfStickman(), count) << "neither earlier death reports for this life";

    // A handle made after the respawn belongs to the new life, so it works where the earlier one
    // does not.
    engine::Ref<SingleStickmanController> current(body);
    current->SetStickmanDie(true);
    world.rt.RunSeconds(0.1);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), count - 1) << "this life's own death still counts, once";
    EXPECT_FALSE(current) << "and puts the body back";
}

// Fall() is a request that the body may refuse. Three bodies cover the cases: one over the road,
// one beside it but jumping, and one beside it with nothing to hold it up.
TEST_F(SingleStickmanTest, OnlyABodyOffTheRoadAndNotJumpingFalls) {
    TemplateCrowd c = Make(9);
    SingleStickmanController* overRoad = Body(c, 0);
    overRoad->Fall();
    world.rt.RunSeconds(0.6);
    EXPECT_FALSE(overRoad->GetDieStatus());
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 10);

    SingleStickmanController* jumper = Body(c, 1);
    jumper->GetTransform().SetPosition(jumper->GetTransform().Position() + glm::vec3(9.0f, 0.0f, 0.0f));
    jumper->Jump();
    EXPECT_TRUE(jumper->GetIsJumping());
    jumper->Fall();
    EXPECT_TRUE(jumper->GetTransform().Parent() != nullptr) << "a jumping body does not fall";

    SingleStickmanController* faller = Body(c, 2);
    engine::GameObject* fallerObject = &faller->Owner();
    // Nine units to the other side from the jumper, also clear of the road.
    const glm::vec3 edge = faller->GetTransform().Position() + glm::vec3(-9.0f, 0.0f, 0.0f);
    faller->GetTransform().SetPosition(edge);
    world.rt.Frame(DT); // the ray sees the world as of the last step
    faller->Fall();
    EXPECT_EQ(faller->GetTransform().Parent(), nullptr) << "it leaves the group where it is";
    // The fall is reported somewhere between 0.3 s and 0.45 s after it starts, so the count is
    // still 10 here and 9 after the next step.
    world.rt.RunSeconds(0.3);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 10);
    world.rt.RunSeconds(0.15);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 9);
    EXPECT_FALSE(Pool().IsSpawned(fallerObject));
    EXPECT_EQ(Pool().ActiveCount(game::CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT), 0u)
        << "a fall leaves no effect";
    // The crowd had ten bodies and only the faller is gone. If the refused fall had merely been
    // put off, the jumper would be missing too.
    world.rt.RunSeconds(1.0);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 9) << "the jumper landed and lives";
    EXPECT_FALSE(jumper->GetIsJumping());
}

// Five crowd bodies meet three enemies. Whichever enemy touches first trades with the victim, and
// a later one must notice that the victim is already dead.
TEST_F(SingleStickmanTest, TwoEnemyBodiesOnOneCrowdBodyTradeOnlyOne) {
    TemplateCrowd c = Make(4);
    FightBrain* enemy = MakeEnemyGroup(world.rt, {0, 0, 30}, 3);
    world.rt.Frame(DT);
    auto* enemyVisual = dynamic_cast<game::StickmanGroupVisual*>(enemy->GetGroupVisual());
    ASSERT_EQ(enemyVisual->StickmanCount(), 3u);
    MoveToEnemyLayer(*enemyVisual);
    auto enemyBody = [&](size_t i) {
        return enemyVisual->GetStickman(i)->GetComponent<SingleStickmanController>();
    };
    engine::GameObject* victim = &Body(c, 0)->Owner();
    // The contact is built by hand with only the touched object set. This lets the test choose
    // which enemy hits first instead of leaving it to the physics step.
    engine::Collision touch;
    touch.gameObject = victim;

    enemyBody(0)->OnCollisionEnter(touch); // not fighting yet: nothing
    EXPECT_FALSE(Body(c, 0)->GetDieStatus());

    // Contacts count only once the enemy group is attacking, which is why the same touch did
    // nothing before this call.
    enemy->Attack(c.brain);
    enemyBody(1)->RemoveStickmanDamage(); // an archer's body
    enemyBody(1)->OnCollisionEnter(touch);
    EXPECT_TRUE(enemyBody(1)->GetDieStatus()) << "a harmless body dies alone";
    EXPECT_FALSE(Body(c, 0)->GetDieStatus());

    enemyBody(0)->OnCollisionEnter(touch);
    enemyBody(2)->OnCollisionEnter(touch);
    EXPECT_TRUE(enemyBody(0)->GetDieStatus());
    EXPECT_TRUE(Body(c, 0)->GetDieStatus());
    EXPECT_FALSE(enemyBody(2)->GetDieStatus()) << "the second finds the crowd body dead and survives";
    // Once the punches finish, the crowd has lost one of five and the enemy two of three: the
    // harmless body and the one that traded.
    world.rt.RunSeconds(0.1);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 4);
    EXPECT_EQ(enemy->GetNumberOfStickman(), 1);
}

// Here real contacts decide the fight. Thirty against twelve at one for one must leave 30 - 12 =
// 18, so a double count on either side would show in the final number.
TEST_F(SingleStickmanTest, AMeleeFightTradesOneForOneAndTheCrowdRunsOn) {
    TemplateCrowd c = Make(29); // 30
    game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    FightBrain* enemy = MakeEnemyGroup(world.rt, {0, 0, 14}, 12);
    world.rt.Frame(DT);
    MoveToEnemyLayer(*dynamic_cast<game::StickmanGroupVisual*>(enemy->GetGroupVisual()));
    int crowdDeaths = 0;
    c.brain->OnGroupDie.Add([&] { ++crowdDeaths; });

    enemy->Attack(c.brain);
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Attack);
    // At most 600 frames of 1/60 s, which is 10 s. The loop stops early when the enemy group dies,
    // and the assertion after it tells a finished fight from a timeout.
    for (int i = 0; i < 600 && enemy->GetBrainState() != game::BrainState::Died; ++i)
        world.rt.Frame(DT);
    ASSERT_EQ(enemy->GetBrainState(), game::BrainState::Died) << "the fight ends within 10 s";
    EXPECT_EQ(enemy->GetNumberOfStickman(), 0);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 18);
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Run) << "the crowd runs on";
    EXPECT_FLOAT_EQ(c.follower->Speed(), c.movement->_moveForwardSpeed);
    // The count and the list of visible bodies are separate, so the list is checked after a pause
    // for the last bodies to leave.
    world.rt.RunSeconds(0.5);
    EXPECT_EQ(c.visual->StickmanCount(), 18u);
    EXPECT_EQ(crowdDeaths, 0);
}

TEST_F(SingleStickmanTest, TheFlipBookPlaysTheNamedClipsSharedFrames) {
    TemplateCrowd c = Make(1);
    auto* a = c.visual->GetStickman(0)->GetComponentInChildren<game::StickmanMeshAnimator>();
    auto* b = c.visual->GetStickman(1)->GetComponentInChildren<game::StickmanMeshAnimator>();
    ASSERT_NE(a, nullptr);
    auto* book = a->Owner().GetComponent<engine::FlipBook>();
    auto* renderer = a->Owner().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(a->GetCurrentState(), game::AnimationList::Running) << "bodies run from the start";
    // This is a copy, not a reference, so it still holds the running frames after the book
    // switches to another clip.
    const auto running = book->Frames();
    ASSERT_GT(running.size(), 1u);
    EXPECT_EQ(running, b->Owner().GetComponent<engine::FlipBook>()->Frames()) << "frames are shared";

    Body(c, 0)->SetStickmanAttack();
    EXPECT_EQ(Body(c, 0)->GetStickmanState(), game::StickmanState::attacking);
    // The attack may pick either clip, so the test accepts both.
    const auto state = a->GetCurrentState();
    EXPECT_TRUE(state == game::AnimationList::AttackPunch || state == game::AnimationList::AttackKick);
    EXPECT_NE(book->Frames(), running);
    EXPECT_EQ(book->FrameIndex(), 0);
    EXPECT_EQ(renderer->GetMesh(), book->Frames().front());
    // The playing rate is the animator's speed divided by the frame step: speed 1 with a 0.03 s
    // step is about 33.3 frames a second.
    const float fps = book->Fps();
    EXPECT_NEAR(fps, a->GetCurrentSpeed() / game::FRAME_STEP_SECONDS, 1e-3f);
    // At 30 frames a second a tenth of a second would land on index 3. The modulo covers a clip
    // short enough to have wrapped.
    world.rt.RunFrames(6); // a tenth of a second
    EXPECT_EQ(book->FrameIndex(), static_cast<int>(0.1f * fps) % static_cast<int>(book->Frames().size()));
    EXPECT_EQ(renderer->GetMesh(), book->Frames()[book->FrameIndex()]);

    // Passing true selects the bow version of idle. Only the clip changes, so code that reads the
    // state still sees an attacker.
    Body(c, 0)->SetStickmanIdle(true);
    EXPECT_EQ(a->GetCurrentState(), game::AnimationList::IdleBow);
    EXPECT_EQ(Body(c, 0)->GetStickmanState(), game::StickmanState::attacking) << "idle leaves the state";
}

// A boss hit either kills on the spot or flings the body, which then dies when it lands. The
// totals must come out the same for both.
TEST_F(SingleStickmanTest, BossHitsKillEveryBodyOnceAndFlungBodiesCountUntilTheyLand) {
    TemplateCrowd c = Make(59); // 60
    std::vector<SingleStickmanController*> hit;
    // The bodies are gathered before any hit, since indices would shift once the list starts to
    // shrink.
    for (size_t i = 0; i < 40; ++i)
        hit.push_back(Body(c, i));
    for (SingleStickmanController* body : hit) {
        body->AttackByBoss();
        body->AttackByBoss(); // a second swing finds it dead
    }
    world.rt.RunSeconds(0.1);
    // If all 40 had died at once the count would be 20, and if all had been flung it would still
    // be 60. Lying strictly between shows that both outcomes happened.
    const int afterPunch = c.brain->GetNumberOfStickman();
    EXPECT_LT(afterPunch, 60) << "most die on the spot";
    EXPECT_GT(afterPunch, 20) << "flung bodies still count while they fly";
    // By now the flung bodies have landed, and 60 - 40 = 20 shows that the second swings added
    // nothing.
    world.rt.RunSeconds(1.5);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 20);
    EXPECT_EQ(c.visual->StickmanCount(), 20u);
}

TEST_F(SingleStickmanTest, BoxesSlowTheCrowdAndRangerPadsArmIt) {
    TemplateCrowd c = Make(4);
    game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    c.brain->SetStickmanToRange();
    EXPECT_TRUE(c.brain->GetIfIsRangeGroup());
    EXPECT_TRUE(c.visual->IsRange());
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Attack);
    EXPECT_FLOAT_EQ(c.follower->Speed(), c.movement->_moveForwardSpeed) << "an armed crowd keeps running";
    EXPECT_TRUE(c.movement->GetIsMovable());

    // Hitting a box lowers the forward speed to 5 and also disarms the crowd. Releasing it
    // afterwards restores the speed.
    c.brain->SlowDownGroupWhenHitBox();
    EXPECT_FLOAT_EQ(c.follower->Speed(), 5.0f);
    EXPECT_TRUE(c.movement->GetIsMovable()) << "steering stays on";
    EXPECT_FALSE(c.brain->GetIfIsRangeGroup());
    EXPECT_FALSE(c.visual->IsRange());
    c.brain->ReleaseGroupAfterBreakBox();
    EXPECT_FLOAT_EQ(c.follower->Speed(), c.movement->_moveForwardSpeed);

    // The crowd is armed again first, so that the return to normal has something to undo.
    c.brain->SetStickmanToRange();
    c.brain->SetStickmanToNormal();
    EXPECT_FALSE(c.visual->IsRange());
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Run);
}
