// Melee fights on the real road: the crowd of level 0 meets an enemy group placed on it, and
// every pair of touching bodies costs each side one.
#include <array>

#include <gtest/gtest.h>

#include "../screens/ResultScreenTestKit.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonRecord.h"
#include "game/content/EnemyTemplates.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/BrainState.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEffect.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "engine/render/FlipBook.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/IStageObject.h"

namespace {

// Prepare sets the three pointers anew each time it runs, so a test may call it again for another
// kind of group. The two body lists look at the bodies themselves, which lets a test hold them
// against the counts that the crowd and the group keep.
class EnemyFight : public resulttest::ResultScreens {
protected:
    // Level 0 with a crowd of `crowdSize` and an enemy group of `enemies` 40 units up the road.
    void Prepare(int crowdSize, int enemies, const char* path = game::EnemyTemplatePaths::ENEMY_GROUP,
                 int arrows = 0, float interval = 1.0f) {
        // The saved progress selects the level, so it is written before the scene opens.
        game::SaveManager::PlayerProgressData().UnlockedLevel = 0;
        session = StartGameplay();
        ASSERT_NE(session, nullptr);
        crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr);
        // One stickman is there from the start, so a crowd of 30 adds 29.
        crowd->UpdateStickmanNumber(crowdSize - 1, true);
        engine::GameObject* object = rt.GetResources().Instantiate(path);
        ASSERT_NE(object, nullptr);
        enemy = object->GetComponent<game::EnemyController>();
        // The group gets its settings as JSON text through ImportData, the same form that
        // ExportData gives back. This comes before the frames below, after which the bodies are
        // expected to stand.
        game::EnemyData data;
        data.Postion = {0.0f, 0.0f, 40.0f};
        data.NumberOfStickman = enemies;
        data.NumberOfArrow = arrows;
        data.TimePerAttack = interval;
        enemy->ImportData(engine::WriteJsonText(data));
        rt.RunFrames(20, FRAME);
        ASSERT_EQ(crowd->GetNumberOfStickman(), crowdSize);
        // This compares addresses, not text, so callers must pass the EnemyTemplatePaths constant
        // itself. A tower is left out because its number stands for hit points, not for bodies on
        // the road.
        if (path != game::EnemyTemplatePaths::ENEMY_TOWER) {
            ASSERT_EQ(enemy->GetLivingBodies(), enemies);
        }
        EXPECT_EQ(enemy->GetNumberOfStickman(), enemies);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        // A two-frame tap starts the run, and the same pointer id must be lifted again. It comes
        // last, so the crowd is still waiting while the counts are checked.
        touch->ScriptPointerDown(77, {270, 300});
        rt.RunFrames(2, FRAME);
        touch->ScriptPointerUp(77);
    }
    int LivingCrowdBodies() {
        int n = 0;
        // The search covers the whole world, so a body counts only if it belongs to this crowd and
        // has not died. The result doesn't rest on the crowd's own number, and the two can be
        // compared.
        for (auto* body : rt.GetWorld().FindObjectsOfType<game::SingleStickmanController>())
            n += body->GetBrain() == crowd && !body->GetDieStatus() ? 1 : 0;
        return n;
    }
    std::vector<game::EnemyStickman*> LivingEnemyBodies() const {
        std::vector<game::EnemyStickman*> out;
        // A dying body can still hang under the group's object, so the death flag decides, not its
        // presence.
        for (auto* body : enemy->Owner().GetComponentsInChildren<game::EnemyStickman>())
            if (!body->GetDieStatus())
                out.push_back(body);
        return out;
    }

    game::PlaySceneController* session = nullptr;
    game::CharacterController* crowd = nullptr;
    game::EnemyController* enemy = nullptr;
};

TEST_F(EnemyFight, ThirtyAgainstTwentyLeavesTenAndTheCrowdRunsOnOnceTheGroupDies) {
    Prepare(30, 20);
    // Waiting first for detection lets the step id and the attack state be read while the fight is
    // on. After the group dies the crowd is back in its run state.
    ASSERT_TRUE(RunUntil([&] { return enemy->IsDetectedPlayer(); }, 60 * 10)) << "the crowd comes within reach";
    EXPECT_EQ(session->GetSessionData().StepId, "EnemyGroup");
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Attack);
    ASSERT_TRUE(RunUntil([&] { return enemy->GetState() == game::EnemyState::Died; }, 60 * 10));
    rt.RunFrames(10, FRAME); // the last crowd deaths' punches complete
    EXPECT_EQ(crowd->GetNumberOfStickman(), 10) << "one for one";
    EXPECT_EQ(LivingCrowdBodies(), 10) << "the count and the bodies agree";
    EXPECT_EQ(enemy->GetNumberOfStickman(), 0);
    EXPECT_FALSE(enemy->Owner().ActiveSelf()) << "the wiped-out group is hidden";
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run) << "the crowd runs on";
    // The state alone doesn't prove movement, so the crowd must also gain more than one unit in
    // the next second.
    const float z = crowd->GetForwardPosition();
    rt.RunSeconds(1.0);
    EXPECT_GT(crowd->GetForwardPosition(), z + 1.0f);
    EXPECT_FALSE(session->IsLevelEnded());
    EXPECT_EQ(analytics.Count("Gameplay_lose"), 0);
}

TEST_F(EnemyFight, ACrowdTooSmallForTheGroupLosesHalfASecondAfterItsLastStickmanDies) {
    // With 8 against 20, one for one leaves 12 enemies, and those must go idle now that no crowd
    // is left to charge.
    Prepare(8, 20);
    ASSERT_TRUE(RunUntil([&] { return crowd->GetNumberOfStickman() == 0; }, 60 * 20));
    // Both moments are noted when RunUntil returns, so each can be late by up to a frame. The
    // tolerance of two frames around the half second covers that.
    const double died = rt.GetTime().GameTime();
    EXPECT_EQ(enemy->GetNumberOfStickman(), 12) << "each crowd body took one enemy with it";
    EXPECT_EQ(enemy->GetState(), game::EnemyState::Idle) << "the survivors stand still";
    ASSERT_TRUE(RunUntil([&] { return session->IsLevelEnded(); }, 60 * 2));
    const double lost = rt.GetTime().GameTime();
    EXPECT_NEAR(lost - died, 0.5, 2.0 * FRAME);
    EXPECT_EQ(analytics.Count("Gameplay_lose"), 1);
    rt.RunSeconds(1.0);
    EXPECT_EQ(analytics.Count("Gameplay_lose"), 1) << "lost once";
    EXPECT_EQ(analytics.Count("Gameplay_win"), 0);
}

TEST_F(EnemyFight, ArchersShootVolleysFromAfarThenRushAndDieAloneOnContact) {
    Prepare(60, 10, game::EnemyTemplatePaths::ENEMY_ARCHER_GROUP, 3, 0.5f);
    // The detection radius has two uses: 35 units to open fire, then 13 times 0.5, or 6.5 units,
    // once shooting, so that the rush waits until the crowd is near.
    EXPECT_FLOAT_EQ(enemy->GetDetectionRadius(), 35.0f);
    ASSERT_TRUE(RunUntil([&] { return enemy->IsShooting(); }, 60 * 10));
    EXPECT_FLOAT_EQ(enemy->GetDetectionRadius(), 13.0f * 0.5f);
    EXPECT_EQ(enemy->GetVolleysFired(), 1) << "the first volley leaves at detection";
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run) << "the crowd keeps running";
    // The volley count is copied at every poll before the rush is tested, so it holds the number
    // fired when the rush was first seen. The lambda drops RunUntil's own result, and the ASSERT
    // after it catches a rush that never came.
    const int beforeRush = [&] {
        int volleys = 0;
        RunUntil([&] {
            volleys = enemy->GetVolleysFired();
            return enemy->IsRushing();
        }, 60 * 10);
        return volleys;
    }();
    ASSERT_TRUE(enemy->IsRushing());
    EXPECT_GE(beforeRush, 2) << "a volley every half second while the crowd closes in";
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Attack);
    const int atRush = crowd->GetNumberOfStickman();
    EXPECT_LT(atRush, 60) << "arrows took some stickmen";
    // Three archers shoot one arrow each per volley. After four volleys, for example, at least 60
    // - 12 = 48 stickmen must be left.
    EXPECT_GE(atRush, 60 - 3 * beforeRush) << "at most one stickman per arrow";
    ASSERT_TRUE(RunUntil([&] { return enemy->GetState() == game::EnemyState::Died; }, 60 * 10));
    rt.RunFrames(10, FRAME);
    const int volleys = enemy->GetVolleysFired();
    rt.RunSeconds(1.0);
    EXPECT_EQ(enemy->GetVolleysFired(), volleys) << "no volleys once the rush began";
    // Arrows still in the air may land; the rush itself costs nobody.
    EXPECT_GE(crowd->GetNumberOfStickman(), atRush - 3);
    EXPECT_EQ(crowd->GetNumberOfStickman(), LivingCrowdBodies());
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run);
}

TEST_F(EnemyFight, ATowerShootsThenSinksOneStepPerRamAndCostsItsHitPoints) {
    Prepare(40, 8, game::EnemyTemplatePaths::ENEMY_TOWER, 2, 0.5f);
    auto* tower = enemy->Owner().GetComponent<game::TowerStickmanGroup>();
    ASSERT_NE(tower, nullptr);
    // The step is the tower's height shared out over its hit points, so it depends on the 8 given
    // to Prepare.
    EXPECT_FLOAT_EQ(tower->GetTowerHPStep(), 0.5f) << "4 units over 8 hit points";
    EXPECT_NEAR(tower->_towerBody->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
    ASSERT_TRUE(RunUntil([&] { return tower->GetVolleysFired() >= 1; }, 60 * 10));
    EXPECT_TRUE(enemy->IsShooting());
    ASSERT_TRUE(RunUntil([&] { return enemy->IsRushing(); }, 60 * 10));
    EXPECT_EQ(tower->GetNumberOfArrows(), 0) << "the tower stops shooting";
    const int atRush = crowd->GetNumberOfStickman();
    const int volleys = tower->GetVolleysFired();
    // The height is checked at every poll, the last one included, so the body must sink in step
    // with the hit points, with no slide in between. At 8 points the height is 0, at 5 it is -1.5
    // and at 0 it is -4.
    ASSERT_TRUE(RunUntil([&] {
        const int hp = enemy->GetNumberOfStickman();
        const float y = tower->_towerBody->GetTransform().LocalPosition().y;
        EXPECT_NEAR(y, 0.5f * hp - 4.0f, 1e-4f) << "sunk one step per lost hit point";
        return enemy->GetState() == game::EnemyState::Died;
    }, 60 * 10));
    rt.RunFrames(10, FRAME);
    EXPECT_EQ(tower->GetVolleysFired(), volleys);
    EXPECT_NEAR(tower->_towerBody->GetTransform().LocalPosition().y, -4.0f, 1e-4f);
    // Each of the 8 hit points costs one stickman, and the two arrows of the last volley may take
    // two more. With 36 left at the rush, the crowd must end between 26 and 28.
    EXPECT_LE(crowd->GetNumberOfStickman(), atRush - 8) << "eight rams";
    EXPECT_GE(crowd->GetNumberOfStickman(), atRush - 8 - 2) << "plus at most the arrows of the last volley";
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run);
}

// Both kinds of group that stand and then charge: melee, and archers with a few volleys first.
struct GroupCase {
    const char* path;
    // Zero marks a melee group. The tests also use this number to decide whether there is a
    // shooting phase to wait for.
    int arrows;
};
const GroupCase BOTH_KINDS_OF_GROUP[] = {{game::EnemyTemplatePaths::ENEMY_GROUP, 0},
                                         {game::EnemyTemplatePaths::ENEMY_ARCHER_GROUP, 3}};

// Enemies stand in their stance until they charge, and run as they charge: melee groups when
// the fight starts, archers (bows in hand) when their volleys give way to the rush.
TEST_F(EnemyFight, EnemyBodiesStandUntilTheirGroupChargesThenRun) {
    // Each pass opens a new scene through Prepare, so nothing taken from the session, the crowd or
    // the group may be carried from one pass to the next.
    for (const GroupCase& c : BOTH_KINDS_OF_GROUP) {
        Prepare(60, 10, c.path, c.arrows, 0.5f);
        // A body counts as showing an animation only if it has a flip book, the book holds exactly
        // those frames and it is playing; a stopped book with the right frames fails.
        auto showsFrames = [](game::EnemyStickman* body, const game::EnemyStickman::Animation& animation) {
            return body->_book.Get() != nullptr && body->_book->Frames() == animation.frames && body->_book->IsPlaying();
        };
        ASSERT_EQ(LivingEnemyBodies().size(), 10u);
        for (auto* body : LivingEnemyBodies()) {
            EXPECT_FALSE(body->IsRunning()) << c.path;
            EXPECT_TRUE(showsFrames(body, body->_idleAnimation)) << c.path;
            // If both animations had the same frames, the frame checks before and after the charge
            // could not tell standing from running.
            EXPECT_NE(body->_idleAnimation.frames, body->_runAnimation.frames) << c.path;
        }
        if (c.arrows > 0) {
            ASSERT_TRUE(RunUntil([&] { return enemy->IsShooting(); }, 60 * 10));
            for (auto* body : LivingEnemyBodies())
                EXPECT_FALSE(body->IsRunning()) << "archers shoot standing";
        }
        ASSERT_TRUE(RunUntil([&] { return enemy->IsRushing(); }, 60 * 10)) << c.path;
        // The bodies get one frame after the rush begins to change from stance to run.
        rt.RunFrames(1, FRAME);
        for (auto* body : LivingEnemyBodies()) {
            EXPECT_TRUE(body->IsRunning()) << c.path;
            EXPECT_TRUE(showsFrames(body, body->_runAnimation)) << c.path;
        }
    }
}

// A group waiting down the road costs no simulation: its standing bodies sleep, and the charge
// wakes every one of them, melee and archers alike, so each runs at the crowd.
TEST_F(EnemyFight, StandingBodiesSleepUntilTheirGroupChargesAndThenEveryOneMoves) {
    for (const GroupCase& c : BOTH_KINDS_OF_GROUP) {
        Prepare(60, 10, c.path, c.arrows, 0.5f);
        // The list is built anew at each call, so bodies that have died since drop out of it.
        auto bodies = [&] {
            std::vector<engine::Rigidbody*> out;
            for (game::EnemyStickman* body : LivingEnemyBodies())
                out.push_back(body->Owner().GetComponent<engine::Rigidbody>());
            return out;
        };
        // Reset and counted again at every poll, so it ends as the count from the last poll before
        // the rush. The rush is tested first; otherwise the bodies it has just woken would
        // overwrite that count.
        int sleepingBeforeRush = 0;
        ASSERT_TRUE(RunUntil([&] {
            if (enemy->IsRushing())
                return true;
            sleepingBeforeRush = 0;
            for (engine::Rigidbody* body : bodies())
                sleepingBeforeRush += body->IsSleeping() ? 1 : 0;
            return false;
        }, 60 * 10)) << c.path;
        EXPECT_EQ(sleepingBeforeRush, 10) << c.path;
        // Positions are taken at the moment the rush is seen and compared six frames later. Being
        // awake is not enough: each body must also have moved more than a hundredth of a unit.
        std::vector<std::pair<engine::Rigidbody*, glm::vec3>> before;
        for (engine::Rigidbody* body : bodies())
            before.emplace_back(body, body->GetTransform().Position());
        rt.RunFrames(6, FRAME);
        for (auto& [body, at] : before) {
            EXPECT_FALSE(body->IsSleeping()) << c.path;
            EXPECT_GT(glm::length(body->GetTransform().Position() - at), 0.01f) << c.path << ": it runs";
        }
    }
}

// A crowd split in two, half of it held up behind and half pushed on past the group, has its
// centre in the empty road between the halves. A body left standing there must still run at a
// crowd body and settle the fight, not wait at the centre for ever.
TEST_F(EnemyFight, ALastBodyBetweenTheHalvesOfASplitCrowdStillReachesOneOfThem) {
    Prepare(4, 1);
    // The enemy's position is read only once the fight is on, because the four places for the
    // crowd are laid out around it.
    ASSERT_TRUE(RunUntil([&] { return enemy->IsFighting(); }, 60 * 10)) << "the crowd comes within reach";
    auto enemies = enemy->Owner().GetComponentsInChildren<game::EnemyStickman>();
    ASSERT_EQ(enemies.size(), 1u);
    const glm::vec3 at = enemies.front()->GetTransform().Position();
    // Two crowd bodies held 3 units behind the enemy body, two 3 units past it.
    const std::array<glm::vec3, 4> held = {at + glm::vec3(-0.4f, 0.0f, -3.0f), at + glm::vec3(0.4f, 0.0f, -3.0f),
                                           at + glm::vec3(-0.4f, 0.0f, 3.0f), at + glm::vec3(0.4f, 0.0f, 3.0f)};
    // Serves as both the next place to fill and the count of bodies placed. Exactly four must be
    // found, or the two halves would not balance.
    size_t n = 0;
    for (auto* body : rt.GetWorld().FindObjectsOfType<game::SingleStickmanController>()) {
        if (body->GetBrain() != crowd || body->GetDieStatus() || n == held.size())
            continue;
        auto* rigid = body->Owner().GetComponent<engine::Rigidbody>();
        ASSERT_NE(rigid, nullptr);
        // A kinematic body isn't moved by forces or contacts, so the crowd bodies stay where they
        // are put and only the enemy can close the gap of 3 units.
        rigid->SetKinematic(true);
        body->GetTransform().SetPosition(held[n++]);
    }
    ASSERT_EQ(n, held.size());
    // The offsets of 3 units behind and ahead, and of 0.4 to each side, cancel out, so the mean
    // falls on the enemy. This confirms the setup: with the centre elsewhere, the test would pass
    // without trying the case it is for.
    ASSERT_LT(glm::length(crowd->GetAttackPosition() - at), 0.5f) << "the crowd's centre is where the enemy stands";
    EXPECT_TRUE(RunUntil([&] { return enemy->GetState() == game::EnemyState::Died; }, 60 * 5))
        << "the last enemy body never met the crowd";
    rt.RunFrames(10, FRAME);
    // Four less the one that the enemy took with it; the ten frames before let that death finish.
    EXPECT_EQ(crowd->GetNumberOfStickman(), 3) << "one for one";
    EXPECT_EQ(crowd->GetBrainState(), game::BrainState::Run) << "the crowd runs on";
}

TEST(EnemyGroupRules, FormationHoldsEveryBodyApartAndTheRecordRoundTrips) {
    for (int count : {1, 7, 20, 100}) {
        // The counts run from a lone body, which has no pair to compare, up to 100. The places are
        // asked for 0.6 apart and every pair must keep more than 0.5, which leaves some room for
        // the layout.
        const auto places = game::EnemyController::FormationFor(count, 0.6f);
        ASSERT_EQ(static_cast<int>(places.size()), count);
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t j = i + 1; j < places.size(); ++j)
                EXPECT_GT(glm::length(places[i] - places[j]), 0.5f) << count << ": " << i << "," << j;
    }
    engine::Runtime rt{game::GameRuntimeOptions()};
    auto* enemy = rt.GetWorld().CreateGameObject("Enemy")->AddComponent<game::EnemyController>();
    // The keys must match the record's field names letter for letter, "Postion" included, or the
    // values would not reach their fields.
    const std::string text =
        R"({"Postion":{"x":2.0,"y":0.0,"z":80.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
        R"("NumberOfStickman":25,"NumberOfArrow":3,"TimePerAttack":1.5})";
    // Position and number are read straight after the import with no frame run, so neither may
    // wait for the bodies to appear.
    enemy->ImportData(text);
    EXPECT_EQ(enemy->GetTransform().Position(), glm::vec3(2.0f, 0.0f, 80.0f));
    EXPECT_EQ(enemy->GetNumberOfStickman(), 25);
    std::optional<std::string> id, data;
    enemy->ExportData(id, data);
    EXPECT_EQ(id, "EnemyGroup");
    game::EnemyData back;
    ASSERT_TRUE(data.has_value());
    // The exported text is parsed again and compared field by field, so key order and number
    // formatting don't matter.
    engine::ReadJsonText(*data, back, "test");
    EXPECT_EQ(back.NumberOfStickman, 25);
    EXPECT_EQ(back.NumberOfArrow, 3);
    EXPECT_FLOAT_EQ(back.TimePerAttack, 1.5f);
    EXPECT_EQ(back.Postion, glm::vec3(2.0f, 0.0f, 80.0f));
}

TEST(EnemyGroupRules, TheAuraGrowsWithTheRootOfTheGroupWithinItsBounds) {
    struct Case { int count; float scale; };
    // Between the bounds the scale is the square root of count over pi, the radius of a circle
    // whose area is the count: 100 gives 5.6419. At 12 that would be 1.954, so the lower bound of
    // 2 holds, and 13 is the first count above it. At 100000 it would be about 178, so the upper
    // bound of 100 holds.
    for (const Case& c : {Case{0, 2.0f}, Case{10, 2.0f}, Case{12, 2.0f}, Case{13, 2.0342f}, Case{100, 5.6419f}, Case{500, 12.6157f},
                          Case{100000, 100.0f}})
        EXPECT_NEAR(game::EnemyEffect::AuraScaleFor(c.count), c.scale, 1e-3f) << c.count;
}

} // namespace
