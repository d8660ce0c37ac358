/*
 * Flies pooled arrows through a simulated crowd world frame by frame and checks when they return
 * to the pool. An arrow is spawned from a template path and then given a target and a hit layer:
 * without a target it goes straight ahead at 120 units/s, with one it homes at 65 units/s until it
 * is close and then keeps its course. Three things send it back: an age of 1.5 s, a hit on a body
 * of its hit layer, or leaving a ranger pad. Several tests compare arrows gone with stickmen lost,
 * because one arrow may cost a group just one body.
 */
#include <gtest/gtest.h>

#include "CrowdPhysicsSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/ObjectPool.h"
#include "game/content/ArrowTemplates.h"
#include "game/crowd/ArrowController.h"

using namespace crowdtest;
using game::ArrowController;
using game::ArrowTemplatePaths;
using game::GameConstants;

namespace {

// Travel per frame is speed times this step: 120 / 60 = 2 units straight ahead, 65 / 60 or about
// 1.08 units when homing.
constexpr float DT = 1.0f / 60.0f;

class ArrowControllerTest : public ::testing::Test {
protected:
    // Shoot spawns by path, so the arrow templates have to be registered before a test body runs.
    ArrowControllerTest() { game::RegisterArrowTemplates(world.rt.GetResources()); }

    /// A crowd arrow at `at`, flying along +z unless a target is given.
    ArrowController* Shoot(const glm::vec3& at, engine::GameObject* target, int hitLayer,
                           const char* path = ArrowTemplatePaths::PLAYER_ARROW) {
        engine::GameObject* arrow = Pool().Spawn(path, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* controller = arrow->GetComponent<ArrowController>();
        // Set up again on each spawn, because the pool hands out used copies and a new shot needs
        // its own target and hit layer.
        controller->SetUpArrow(target, hitLayer);
        return controller;
    }
    engine::ObjectPool& Pool() { return world.rt.Pool(); }
    // Asks the pool, not the object. A returned arrow still exists there, which lets the tests
    // read its position after it has gone back.
    bool Spawned(const ArrowController* a) { return Pool().IsSpawned(&a->Owner()); }

    CrowdWorld world;
};

} // namespace

TEST_F(ArrowControllerTest, AnArrowWithoutATargetCovers180UnitsInItsLifeAndThenGoesBack) {
    ArrowController* arrow = Shoot({0.0f, 1.0f, 0.0f}, nullptr, GameConstants::ENEMYLAYER);
    EXPECT_FALSE(arrow->HasTarget());
    world.rt.RunFrames(60);
    EXPECT_NEAR(arrow->GetTransform().Position().z, 120.0f, 1e-2f);
    // 60 + 29 = 89 frames at 2 units each give 178 units, one frame short of 1.5 s.
    world.rt.RunFrames(29);
    EXPECT_TRUE(Spawned(arrow)) << "still alive just before 1.5 s";
    EXPECT_NEAR(arrow->GetTransform().Position().z, 178.0f, 1e-2f);
    // Runs past the 90th frame to leave room for rounding in the summed time. The tolerance of
    // 2.01 below accepts one 2-unit step either side of 180.
    world.rt.RunFrames(3);
    EXPECT_FALSE(Spawned(arrow)) << "arrows never outlive 1.5 s";
    EXPECT_NEAR(arrow->GetTransform().Position().z, 180.0f, 2.01f);
    EXPECT_FLOAT_EQ(arrow->GetTransform().Position().x, 0.0f);
}

TEST_F(ArrowControllerTest, AReusedArrowGetsAFullLifeAgain) {
    ArrowController* arrow = Shoot({0.0f, 1.0f, 0.0f}, nullptr, GameConstants::ENEMYLAYER);
    world.rt.RunSeconds(1.0);
    arrow->ReturnToPool();
    ArrowController* again = Shoot({0.0f, 1.0f, 0.0f}, nullptr, GameConstants::ENEMYLAYER);
    ASSERT_EQ(again, arrow) << "the pool hands the same copy out";
    // A timer left from the first life, of which 1.0 s was used, would fire 0.5 s into this one.
    // Being alive at 1.2 s and gone at 1.6 s shows that the age restarted from zero.
    world.rt.RunSeconds(1.2);
    EXPECT_TRUE(Spawned(again)) << "the first life's expiry does not cut the second short";
    world.rt.RunSeconds(0.4);
    EXPECT_FALSE(Spawned(again));
}

TEST_F(ArrowControllerTest, AHomingArrowSteersAtAMovingTargetThenFliesStraightOnceClose) {
    engine::GameObject* target = world.rt.GetWorld().CreateGameObject("TargetGroup");
    target->GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    ArrowController* arrow = Shoot({0.0f, 1.0f, 0.0f}, target, GameConstants::PLAYER_LAYER);
    // The aim offset is read once and reused for the whole flight. It is horizontal, so the spread
    // does not change the height aimed at.
    const glm::vec3 offset = arrow->GetOffset();
    EXPECT_LE(glm::length(offset), ArrowController::AIM_SPREAD);
    EXPECT_EQ(offset.y, 0.0f);

    int frames = 0;
    // The cap of 80 frames, about 1.33 s, keeps the loop finite and inside the arrow's 1.5 s life.
    while (!arrow->GetArrowReachTarget() && frames < 80) {
        // The target moves before the frame runs, so the aim point computed afterwards from its
        // position matches what the arrow saw in that frame.
        target->GetTransform().Translate({6.0f * DT, 0.0f, 0.0f}); // the group runs sideways
        const glm::vec3 before = arrow->GetTransform().Position();
        world.rt.Frame(DT);
        ++frames;
        // Aims one unit above the target's position, plus the offset fixed for this shot.
        const glm::vec3 aim = target->GetTransform().Position() + offset + glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_EQ(arrow->GetAimPoint(), aim);
        // The step checks below describe homing, so the frame in which the arrow counts as having
        // arrived is left out of them.
        if (arrow->GetArrowReachTarget())
            break;
        const glm::vec3 moved = arrow->GetTransform().Position() - before;
        EXPECT_NEAR(glm::length(moved), 65.0f * DT, 1e-3f) << "frame " << frames;
        EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(aim - before)), 0.9999f);
        EXPECT_GT(glm::dot(arrow->GetTransform().Forward(), glm::normalize(moved)), 0.9999f)
            << "it faces where it flies";
    }
    ASSERT_TRUE(arrow->GetArrowReachTarget());
    // One extra step of 65 / 60 units is allowed on top of the reach distance.
    EXPECT_LT(glm::distance(arrow->GetTransform().Position(), arrow->GetAimPoint()),
              ArrowController::REACH_DISTANCE + 65.0f * DT);
    // 30 frames cover only 32.5 of the roughly 40 units, so arriving that early would mean the
    // arrow skipped ahead.
    EXPECT_GT(frames, 30) << "about 40 units at 65 units/s";

    // From now on it flies straight along its facing, whatever the target does.
    const glm::vec3 facing = arrow->GetTransform().Forward();
    const glm::vec3 from = arrow->GetTransform().Position();
    // Throws the target 20 units sideways. An arrow that was still homing would bend, and its 6.5
    // units of travel would no longer line up with its facing.
    target->GetTransform().Translate({-20.0f, 0.0f, 0.0f});
    world.rt.RunFrames(6);
    const glm::vec3 travelled = arrow->GetTransform().Position() - from;
    EXPECT_NEAR(glm::length(travelled), 6 * 65.0f * DT, 1e-2f);
    EXPECT_GT(glm::dot(glm::normalize(travelled), facing), 0.9999f);
}

TEST_F(ArrowControllerTest, ATargetDeactivatedWithItsGroupIsStillHomedOnWhereItStood) {
    engine::GameObject* target = world.rt.GetWorld().CreateGameObject("TargetGroup");
    target->GetTransform().SetPosition({10.0f, 0.0f, 30.0f});
    ArrowController* arrow = Shoot({0.0f, 1.0f, 0.0f}, target, GameConstants::PLAYER_LAYER);
    world.rt.RunFrames(10);
    // Deactivating keeps the object and its position, so the aim point stays at (10, 1, 30) plus
    // the offset.
    target->SetActive(false);
    for (int i = 0; i < 60 && !arrow->GetArrowReachTarget(); ++i)
        world.rt.Frame(DT);
    EXPECT_TRUE(arrow->GetArrowReachTarget());
    EXPECT_EQ(arrow->GetAimPoint(), glm::vec3(10.0f, 1.0f, 30.0f) + arrow->GetOffset());
}

TEST_F(ArrowControllerTest, ATargetDestroyedMidFlightLeavesTheArrowHeadingForItsLastPosition) {
    engine::GameObject* target = world.rt.GetWorld().CreateGameObject("TargetGroup");
    target->GetTransform().SetPosition({-8.0f, 0.0f, 30.0f});
    ArrowController* arrow = Shoot({0.0f, 1.0f, 0.0f}, target, GameConstants::PLAYER_LAYER);
    world.rt.RunFrames(5);
    // Here the object itself goes away, so the arrow has to work from the position it remembered:
    // (-8, 1, 30) plus the offset.
    world.rt.GetWorld().Destroy(target);
    for (int i = 0; i < 60 && !arrow->GetArrowReachTarget(); ++i)
        world.rt.Frame(DT);
    EXPECT_TRUE(arrow->GetArrowReachTarget());
    EXPECT_EQ(arrow->GetAimPoint(), glm::vec3(-8.0f, 1.0f, 30.0f) + arrow->GetOffset());
}

namespace {

/// An enemy formation of `count` bodies on the enemy layer, standing on a road ahead.
struct EnemyLine {
    // Both pointers are borrowed from objects in the runtime's world and are valid only as long as
    // those exist.
    FightBrain* brain = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
};

// Builds the road and the group, then runs a frame before looking up the visual and moving its
// bodies to the enemy layer. Shoot only after this returns, since arrows pick their victims by
// layer.
EnemyLine MakeEnemies(engine::Runtime& rt, const glm::vec3& at, int count) {
    MakeRoad(rt, 20.0f, 100.0f);
    EnemyLine e;
    e.brain = MakeEnemyGroup(rt, at, count);
    rt.Frame(DT);
    e.visual = e.brain->Owner().GetComponentInChildren<game::StickmanGroupVisual>();
    MoveToEnemyLayer(*e.visual);
    rt.RunFrames(3);
    return e;
}

// Counts bodies that are marked dead but still listed by the visual. They leave the list shortly
// after, so call this right after a hit; 0.3 s later the list itself has shrunk.
int DeadBodies(const game::StickmanGroupVisual& visual) {
    int dead = 0;
    for (size_t i = 0; i < visual.StickmanCount(); ++i)
        if (visual.GetStickman(i)->GetComponent<game::SingleStickmanController>()->GetDieStatus())
            ++dead;
    return dead;
}

} // namespace

TEST_F(ArrowControllerTest, AnArrowThroughAGroupKillsExactlyOneStickmanOfItsHitLayerAndGoesBack) {
    EnemyLine enemies = MakeEnemies(world.rt, {0.0f, 0.0f, 20.0f}, 19);
    ASSERT_EQ(enemies.visual->StickmanCount(), 19u);
    ArrowController* arrow = Shoot({0.0f, 1.0f, 5.0f}, nullptr, GameConstants::ENEMYLAYER);
    // The group stands 15 units ahead, about 8 frames of flight, so 30 frames are ample and the
    // loop ends on the hit.
    for (int i = 0; i < 30 && Spawned(arrow); ++i)
        world.rt.Frame(DT);
    EXPECT_FALSE(Spawned(arrow)) << "a hit sends the arrow back at once";
    EXPECT_EQ(DeadBodies(*enemies.visual), 1);
    world.rt.RunSeconds(0.3);
    EXPECT_EQ(enemies.brain->GetNumberOfStickman(), 18) << "one arrow, one stickman";
    EXPECT_EQ(enemies.visual->StickmanCount(), 18u);
}

TEST_F(ArrowControllerTest, AnArrowPassesBodiesOfOtherLayers) {
    EnemyLine enemies = MakeEnemies(world.rt, {0.0f, 0.0f, 20.0f}, 19);
    // Takes the same line through the group as the test above, but hunts the player layer while
    // the bodies are on the enemy layer, so none of them may stop it.
    ArrowController* arrow =
        Shoot({0.0f, 1.0f, 5.0f}, nullptr, GameConstants::PLAYER_LAYER, ArrowTemplatePaths::ENEMY_ARROW);
    world.rt.RunSeconds(0.5);
    EXPECT_TRUE(Spawned(arrow));
    EXPECT_GT(arrow->GetTransform().Position().z, 40.0f) << "it flew through the whole group";
    EXPECT_EQ(DeadBodies(*enemies.visual), 0);
    EXPECT_EQ(enemies.brain->GetNumberOfStickman(), 19);
}

TEST_F(ArrowControllerTest, ArrowsLandOneForOneOnAGroup) {
    EnemyLine enemies = MakeEnemies(world.rt, {0.0f, 0.0f, 20.0f}, 19);
    std::vector<ArrowController*> arrows;
    for (float x : {-1.0f, 0.0f, 1.0f})
        arrows.push_back(Shoot({x, 1.0f, 5.0f}, nullptr, GameConstants::ENEMYLAYER));
    // 0.6 s is well under the 1.5 s life, so an arrow missing now was ended by a hit and not by
    // age. Three hits leave 19 - 3 = 16.
    world.rt.RunSeconds(0.6);
    for (ArrowController* a : arrows)
        EXPECT_FALSE(Spawned(a));
    EXPECT_EQ(enemies.brain->GetNumberOfStickman(), 16);
}

TEST_F(ArrowControllerTest, LeavingARangerPadSendsTheArrowBack) {
    auto* pad = world.rt.GetWorld().CreateGameObject("RangerPad");
    pad->SetLayer(GameConstants::Range_PAD_LAYER);
    auto* volume = pad->AddComponent<engine::BoxCollider>();
    volume->SetSize({10.0f, 4.0f, 20.0f});
    // Centre 10 and depth 20 make the pad span z from 0 to 20. Both arrows start at z = 8, already
    // inside their volume, so it is the exit that counts.
    volume->SetCenter({0.0f, 1.0f, 10.0f});
    volume->SetTrigger(true);
    auto* other = world.rt.GetWorld().CreateGameObject("SomeOtherVolume");
    other->SetLayer(GameConstants::ENEMYLAYER);
    auto* otherVolume = other->AddComponent<engine::BoxCollider>();
    otherVolume->SetSize({10.0f, 4.0f, 20.0f});
    otherVolume->SetCenter({30.0f, 1.0f, 10.0f});
    otherVolume->SetTrigger(true);
    world.rt.Frame(DT);

    ArrowController* onPad = Shoot({0.0f, 1.0f, 8.0f}, nullptr, GameConstants::ENEMYLAYER);
    ArrowController* elsewhere = Shoot({30.0f, 1.0f, 8.0f}, nullptr, GameConstants::ENEMYLAYER);
    // Unhindered, 0.4 s would carry an arrow 48 units to about z = 56. Ending below 30 therefore
    // points to the pad's edge, and the age limit is not reached either.
    world.rt.RunSeconds(0.4);
    EXPECT_FALSE(Spawned(onPad));
    EXPECT_LT(onPad->GetTransform().Position().z, 30.0f) << "it vanished at the pad's end";
    EXPECT_TRUE(Spawned(elsewhere)) << "only the pad's volume ends an arrow";
}

TEST_F(ArrowControllerTest, AVolleyOfHomingArrowsCostsTheGroupOneStickmanPerArrowThatHits) {
    EnemyLine enemies = MakeEnemies(world.rt, {0.0f, 0.0f, 25.0f}, 19);
    std::vector<ArrowController*> arrows;
    // Spreads the starting points from x = -2.4 to 2.0 in steps of 0.4.
    for (int i = 0; i < 12; ++i)
        arrows.push_back(Shoot({0.4f * static_cast<float>(i - 6), 1.0f, 0.0f}, &enemies.visual->Owner(),
                               GameConstants::ENEMYLAYER));
    // In 0.8 s a homing arrow can fly 52 units, past the group 25 units away, while staying
    // younger than 1.5 s. Arrows gone by now must have hit something.
    world.rt.RunSeconds(0.8);
    int gone = 0;
    for (ArrowController* a : arrows)
        gone += Spawned(a) ? 0 : 1;
    // Arrows are counted before this wait and stickmen after it, because a killed body takes a
    // moment to leave the group's number.
    world.rt.RunSeconds(0.3);
    const int kills = 19 - enemies.brain->GetNumberOfStickman();
    EXPECT_GT(kills, 6) << "arrows aimed into the group mostly land";
    EXPECT_EQ(kills, gone) << "every arrow gone early took exactly one stickman";
}

TEST_F(ArrowControllerTest, ArrowsNeverMeetArrowsButStillMeetTheBodiesTheyHunt) {
    Shoot({0.0f, 1.0f, 0.0f}, nullptr, GameConstants::ENEMYLAYER);
    struct Case {
        int a, b;
        bool ignored;
    };
    const int player = GameConstants::PLAYER_WEAPON_LAYER, enemy = GameConstants::ENEMYWEAPON;
    // Arrow layers ignore themselves and each other. The pairs with bodies and with the pad must
    // stay active, or the hits and pad exits tested above could not happen.
    for (const Case& c :
         {Case{player, player, true}, Case{enemy, enemy, true}, Case{player, enemy, true},
          Case{player, GameConstants::ENEMYLAYER, false}, Case{enemy, GameConstants::PLAYER_LAYER, false},
          Case{player, GameConstants::Range_PAD_LAYER, false}})
        EXPECT_EQ(world.physics->GetIgnoreLayerCollision(c.a, c.b), c.ignored) << c.a << " / " << c.b;
}
