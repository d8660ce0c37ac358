/*
 * Puts a template crowd in a scripted world and checks where its bodies stand, how many are shown,
 * when they are pulled together and when volleys leave. Most tests build the crowd with Make,
 * change it through the brain, let the world run for a set time and read the outcome from the
 * group visual. The count in the brain and the bodies in the visual are separate numbers, and
 * several tests hinge on where they part. The CrowdPull tests call the pull function on plain
 * vectors with no world at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "CrowdPhysicsSupport.h"
#include "engine/core/ObjectPool.h"
#include "game/content/ArrowTemplates.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/CrowdPull.h"
#include "game/crowd/MathUtils.h"

using namespace crowdtest;
using game::StickmanGroupVisual;

namespace {

constexpr float DT = 1.0f / 60.0f;

class StickmanGroupVisualTest : public ::testing::Test {
protected:
    // Builds the road and a crowd of unitLevel + 1 bodies: level 0 gives one body, level 56 gives
    // 57. The player data has to be in the session before the crowd spawns, and the closing frame
    // means tests get a crowd that has already had an update.
    TemplateCrowd Make(int unitLevel) {
        session.playerData = MakePlayerData(world.rt, unitLevel);
        MakeRoad(world.rt, 12.0f, 400.0f);
        TemplateCrowd c = SpawnTemplateCrowd(world.rt, &session, 400.0f);
        world.rt.Frame(DT);
        return c;
    }
    // Leaves out y, so a lifted body counts by its place on the road: (3, 5, 4) is 5 away from the
    // origin.
    static float Horizontal(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    CrowdWorld world;
    ScriptedSession session;
};

} // namespace

TEST(CrowdPull, BodiesOutsideTheCoreDiscArePulledInTheRoadPlaneOnly) {
    const glm::vec3 centre(1.0f, 0.5f, 10.0f);
    const std::vector<glm::vec3> positions = {
        {1.0f, 0.0f, 10.0f},  // at the centre
        {2.0f, 3.0f, 10.0f},  // 1 unit away, high up
        {1.0f, 0.0f, 7.0f},   // 3 units behind
        {-3.0f, 0.0f, 13.0f}, // 5 units away
    };
    std::vector<glm::vec3> forces(positions.size());
    std::vector<uint8_t> pull(positions.size());
    // Strength 50, core radius 1.5. The second body is about 2.69 units from the centre in space
    // but only 1 in the road plane, and the plane distance is what leaves its flag at 0.
    game::ComputeCrowdPull(positions, centre, 50.0f, 1.5f, forces, pull);
    EXPECT_EQ(pull, (std::vector<uint8_t>{0, 0, 1, 1}));
    // The force is the offset to the centre times the strength, so it grows with distance: z is
    // (10 - 7) * 50 = 150.
    EXPECT_EQ(forces[2], glm::vec3(0.0f, 0.0f, 150.0f));
    EXPECT_EQ(forces[3], glm::vec3(200.0f, 0.0f, -150.0f)) << "no vertical part";
    EXPECT_NEAR(game::CrowdCoreRadius(100), 0.6f * std::sqrt(100.0f / 3.1415927f), 1e-5f);
}

TEST(CrowdPull, TheParallelJobMatchesTheSerialResultForLargeCrowds) {
    engine::Random random(7);
    std::vector<glm::vec3> positions(5000);
    for (auto& p : positions)
        p = game::MathUtils::GetRandomCirclePos(20.0f, random);
    std::vector<glm::vec3> forces(positions.size());
    std::vector<uint8_t> pull(positions.size());
    const float d = game::CrowdCoreRadius(positions.size());
    game::ComputeCrowdPull(positions, glm::vec3(0.0f), 50.0f, d, forces, pull);
    for (size_t i = 0; i < positions.size(); ++i) {
        // With the centre at the origin the force is the position reversed and scaled. It is
        // filled in for bodies inside the core too, so the pull flag, not a zero force, tells who
        // is to be moved.
        ASSERT_EQ(forces[i], glm::vec3(-positions[i].x * 50.0f, 0.0f, -positions[i].z * 50.0f)) << i;
        ASSERT_EQ(pull[i] != 0, glm::length(glm::vec2(positions[i].x, positions[i].z)) > d) << i;
    }
}

TEST_F(StickmanGroupVisualTest, TheFirstTwoBodiesSpawnAtTheCentreThenScatteredWithinOneUnit) {
    TemplateCrowd c = Make(0);
    ASSERT_EQ(c.visual->StickmanCount(), 1u);
    EXPECT_EQ(c.visual->GetStickman(0)->GetTransform().LocalPosition(), glm::vec3(0.0f));

    const glm::vec3 centre = c.visual->GetTransform().Position();
    c.brain->UpdateStickmanNumber(1, true);
    ASSERT_EQ(c.visual->StickmanCount(), 2u);
    // Index 0 is now the new body: additions take the low indexes and the older bodies move up.
    EXPECT_LT(Horizontal(c.visual->GetStickman(0)->GetTransform().Position(), centre), 1e-5f)
        << "the second body also spawns at the centre";

    c.brain->UpdateStickmanNumber(30, true);
    ASSERT_EQ(c.visual->StickmanCount(), 32u);
    // Thirty bodies all at the centre would also pass the one-unit limit, so at least one has to
    // be clearly off it.
    bool anyOffCentre = false;
    for (size_t i = 0; i < 30; ++i) {
        const float r = Horizontal(c.visual->GetStickman(i)->GetTransform().Position(), centre);
        EXPECT_LE(r, 1.0f + 1e-5f);
        anyOffCentre |= r > 0.05f;
    }
    EXPECT_TRUE(anyOffCentre);
    EXPECT_EQ(c.visual->GetStickman(0)->GetTransform().LocalScale(), glm::vec3(0.0f))
        << "later bodies pop in";
    world.rt.RunSeconds(0.1);
    EXPECT_EQ(c.visual->GetStickman(0)->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(StickmanGroupVisualTest, BigRisesSpawn41BodiesPerPhysicsStepAndNeverMoreThanTheCount) {
    TemplateCrowd c = Make(0);
    c.brain->UpdateStickmanNumber(100, true);
    EXPECT_EQ(c.visual->StickmanCount(), 1u + 41u) << "the first batch is placed at once";
    EXPECT_TRUE(c.visual->IsSpawning());
    // A frame does not have to contain a physics step, so frames run until the step counter moves
    // and one more batch has been placed.
    const int64_t step = world.rt.GetTime().FixedStepCount();
    while (world.rt.GetTime().FixedStepCount() == step)
        world.rt.Frame(DT);
    EXPECT_EQ(c.visual->StickmanCount(), 1u + 82u);

    // A second rise while bodies are still owed: the owed ones count, so no extra bodies.
    c.brain->UpdateStickmanNumber(50, true);
    // 83 of the first 101 bodies stand and 18 are owed, so the new 50 make 68 owed: a batch of 41
    // and one of 27, ending at 151.
    world.rt.RunSeconds(0.2);
    EXPECT_EQ(c.visual->StickmanCount(), 151u);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 151);
    EXPECT_TRUE(c.visual->IsSpawning()) << "the control waits 0.3 s after the last body";
    world.rt.RunSeconds(0.3);
    EXPECT_FALSE(c.visual->IsSpawning());
    EXPECT_EQ(world.rt.Pool().ActiveCount(game::CrowdTemplatePaths::PLAYER_STICKMAN), 151u);
}

// A count far past what can be shown stops at the ceiling instead of wrapping negative, shows
// at most MAX_SHOWN_BODIES bodies, and a body lost brings the next one in from the count.
TEST_F(StickmanGroupVisualTest, TheCountHasACeilingAndTheBodiesShownAnother) {
    TemplateCrowd c = Make(0);
    // Two rises of 2,000,000,000 come to 4,000,000,000, past the 2,147,483,647 a signed 32-bit int
    // can hold, so the limit must be applied without first storing the plain sum in one.
    c.brain->UpdateStickmanNumber(2000000000, true);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), game::AbstractStickmansBrain::MAX_STICKMAN_COUNT);
    c.brain->UpdateStickmanNumber(2000000000, true);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), game::AbstractStickmansBrain::MAX_STICKMAN_COUNT)
        << "no wrap to a negative count";
    EXPECT_NE(c.brain->GetBrainState(), game::BrainState::Died);
    world.rt.RunSeconds(1.0);
    const size_t shown = static_cast<size_t>(game::StickmanGroupVisual::MAX_SHOWN_BODIES);
    EXPECT_EQ(c.visual->StickmanCount(), shown);
    // The brain's count drops by one but stays far above the number shown, so there is a body to
    // fill the gap.
    c.brain->RemoveSingleStickman(c.visual->GetStickman(0));
    world.rt.RunSeconds(0.2);
    EXPECT_EQ(c.visual->StickmanCount(), shown) << "the reserve replaces a lost body";
    EXPECT_EQ(c.brain->GetNumberOfStickman(), game::AbstractStickmansBrain::MAX_STICKMAN_COUNT - 1);
}

TEST_F(StickmanGroupVisualTest, ANegativeChangeLeavesEveryBodyStanding) {
    TemplateCrowd c = Make(9);
    world.rt.RunSeconds(0.5);
    // The count goes from 10 to 4 while the visual keeps its 10 bodies, so the two numbers may
    // differ after a loss.
    c.brain->UpdateStickmanNumber(-6, true);
    world.rt.RunSeconds(0.5);
    EXPECT_EQ(c.brain->GetNumberOfStickman(), 4);
    EXPECT_EQ(c.visual->StickmanCount(), 10u);
}

TEST_F(StickmanGroupVisualTest, StrayBodiesArePulledBackButNotDuringASpawn) {
    TemplateCrowd c = Make(19);
    world.rt.RunSeconds(1.0);
    engine::GameObject* stray = c.visual->GetStickman(3);
    const glm::vec3 centre = c.visual->GetTransform().Position();
    stray->GetTransform().SetPosition(centre + glm::vec3(4.0f, 0.0f, 0.0f));

    // A spawn holds the pull: the stray stays out while bodies are being placed.
    c.brain->UpdateStickmanNumber(1, true);
    // Still inside the 0.3 s wait that follows the last placed body, so the pull has not come back
    // yet.
    world.rt.RunSeconds(0.2);
    EXPECT_GT(Horizontal(stray->GetTransform().Position(), centre), 3.5f);

    world.rt.RunSeconds(2.0);
    // With 21 bodies the core radius is about 1.55, so the stray has to come from 4 units out to
    // within about 2.3.
    const float core = game::CrowdCoreRadius(c.visual->StickmanCount());
    EXPECT_LT(Horizontal(stray->GetTransform().Position(), c.visual->GetTransform().Position()),
              core + 0.75f);
    EXPECT_NEAR(stray->GetTransform().Position().y, 0.0f, 0.05f) << "bodies keep to the road's surface";
}

TEST_F(StickmanGroupVisualTest, TheAttackTargetIsTheMeanOfTheBodies) {
    TemplateCrowd c = Make(0);
    // One body pushed away from its group (as a fight pushes it at the enemy): that body, so
    // the enemies reach it and the fight can end.
    c.visual->GetStickman(0)->GetTransform().SetPosition({2.0f, 0.0f, 9.0f});
    EXPECT_EQ(c.visual->GetAttackTarget(), glm::vec3(2.0f, 0.0f, 9.0f)) << "one body: that body";
    EXPECT_NE(c.visual->GetAttackTarget(), c.visual->GetTransform().Position());
    c.brain->UpdateStickmanNumber(2, true);
    // The mean is x = (1 - 2 + 4) / 3 = 1 and z = (5 + 8 + 2) / 3 = 5. No frame runs between
    // placing and reading, so neither the pull nor the physics can shift the bodies.
    std::array<glm::vec3, 3> at = {glm::vec3(1, 0, 5), glm::vec3(-2, 0, 8), glm::vec3(4, 0, 2)};
    for (size_t i = 0; i < 3; ++i)
        c.visual->GetStickman(i)->GetTransform().SetPosition(at[i]);
    const glm::vec3 mean = c.visual->GetAttackTarget();
    EXPECT_NEAR(mean.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mean.z, 5.0f, 1e-5f);
}

TEST_F(StickmanGroupVisualTest, SetGroupAttackOneArrowPerBodyAndClampsTheInterval) {
    TemplateCrowd c = Make(56); // 57 bodies
    world.rt.RunSeconds(0.5);
    struct Case {
        int arrows;
        float shootTime;
        int expectedArrows;
        float expectedTime;
    };
    // Zero arrows stands for one per body, here 57. The interval is kept between 0.5 and 10 s: 0
    // rises to 0.5, 30 falls to 10 and 2 passes unchanged.
    for (Case k : {Case{0, 0.0f, 57, 0.5f}, Case{5, 30.0f, 5, 10.0f}, Case{12, 2.0f, 12, 2.0f}}) {
        c.visual->SetGroupAttack(nullptr, game::GameConstants::ENEMYLAYER, true, k.arrows, k.shootTime);
        EXPECT_EQ(c.visual->GetNumberOfArrows(), k.expectedArrows);
        EXPECT_FLOAT_EQ(c.visual->GetTimePerAttack(), k.expectedTime);
    }
    for (size_t i = 0; i < c.visual->StickmanCount(); ++i)
        EXPECT_FALSE(
            c.visual->GetStickman(i)->GetComponent<game::SingleStickmanController>()->GetIsImpactEnable())
            << "the crowd's own bodies never kill on contact";
}

TEST_F(StickmanGroupVisualTest, TheEndingTakesTheBodiesOverForGood) {
    TemplateCrowd c = Make(19);
    world.rt.RunSeconds(1.0);
    c.visual->StopControllingGroup();
    engine::GameObject* body = c.visual->GetStickman(0);
    const glm::vec3 centre = c.visual->GetTransform().Position();
    // Twenty bodies have a core radius of about 1.51 and no spawn is running, so a group still
    // under control would pull this body in.
    body->GetTransform().SetPosition(centre + glm::vec3(5.0f, 0.0f, 0.0f));
    world.rt.RunSeconds(1.0);
    EXPECT_GT(Horizontal(body->GetTransform().Position(), centre), 4.0f)
        << "no pull once the ending took over";
}

TEST_F(StickmanGroupVisualTest, ARangedCrowdShootsOneArrowPerBodyStraightAheadInBursts) {
    TemplateCrowd c = Make(56); // 57 bodies
    world.rt.RunSeconds(0.5);
    ASSERT_FALSE(c.visual->IsSpawning());
    c.brain->SetStickmanToRange();
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Attack);
    EXPECT_EQ(c.visual->GetNumberOfArrows(), 57);
    // Volleys start on a physics step, so the world runs up to the next one and no further, to
    // catch the first burst alone.
    const int64_t step = world.rt.GetTime().FixedStepCount();
    while (world.rt.GetTime().FixedStepCount() == step)
        world.rt.Frame(DT);
    EXPECT_EQ(c.visual->VolleysFired(), 1) << "the first volley leaves at once";
    EXPECT_EQ(world.rt.Pool().ActiveCount(game::ArrowTemplatePaths::PLAYER_ARROW), 20u)
        << "20 arrows, then a wait";
    world.rt.RunSeconds(0.1);
    EXPECT_EQ(world.rt.Pool().ActiveCount(game::ArrowTemplatePaths::PLAYER_ARROW), 57u);
    for (auto* arrow : world.rt.GetWorld().FindObjectsOfType<game::ArrowController>()) {
        EXPECT_FALSE(arrow->HasTarget());
        EXPECT_GT(arrow->GetTransform().Forward().z, 0.99f) << "no target: straight down the road";
    }
    world.rt.RunSeconds(0.5);
    EXPECT_EQ(c.visual->VolleysFired(), 1) << "the crowd's interval is 1 s";
    world.rt.RunSeconds(0.5);
    EXPECT_EQ(c.visual->VolleysFired(), 2);

    // A growth holds the volleys while the new bodies are placed and settle.
    c.brain->UpdateStickmanNumber(10, true);
    // Without the hold the third volley would be due about 0.9 s after the growth. It is still
    // absent at 1.2 s and there by 1.5 s.
    world.rt.RunSeconds(1.2);
    EXPECT_EQ(c.visual->VolleysFired(), 2);
    world.rt.RunSeconds(0.3);
    EXPECT_EQ(c.visual->VolleysFired(), 3);

    c.brain->SetStickmanToNormal();
    EXPECT_EQ(c.brain->GetBrainState(), game::BrainState::Run);
    world.rt.RunSeconds(2.0);
    EXPECT_EQ(c.visual->VolleysFired(), 3);
}

TEST_F(StickmanGroupVisualTest, AFormationGroupStandsOnTheHexagonalLatticeAtOnce) {
    FightBrain* enemy = MakeEnemyGroup(world.rt, {2.0f, 0.0f, 30.0f}, 8);
    world.rt.Frame(DT);
    auto* visual = dynamic_cast<StickmanGroupVisual*>(enemy->GetGroupVisual());
    ASSERT_EQ(visual->StickmanCount(), 8u) << "placed in the same call, no timed spawn";
    EXPECT_FALSE(visual->IsSpawning());
    // Bodies and lattice points are matched by index and in the group's local space, so the
    // group's place in the world does not enter.
    const std::vector<glm::vec3> lattice = game::MathUtils::GetStickmanFormationPos(8, 1.0f);
    for (size_t i = 0; i < 8; ++i) {
        const glm::vec3 p = visual->GetStickman(i)->GetTransform().LocalPosition();
        EXPECT_NEAR(glm::length(p - lattice[i]), 0.0f, 1e-4f) << i;
    }
    world.rt.RunSeconds(1.0);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(glm::length(visual->GetStickman(i)->GetTransform().LocalPosition() - lattice[i]), 0.0f,
                    1e-3f)
            << "a formation group is not pulled together";
}
