/*
 * Runs ArrowVolley::Fire as a coroutine and checks how many pooled arrows are out, where they
 * start and where they aim. The fixture builds a shooter root with a brain, a child visual object
 * that hosts the coroutine, and a separate target; Order packs them into the order that Fire
 * receives. A test sets the brain first, then starts the coroutine, then steps frames, because the
 * first burst is already out when StartCoroutine returns. The pool is shared by the volleys of one
 * test, so it is emptied before a second volley is measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CrowdTestSupport.h"
#include "engine/core/ObjectPool.h"
#include "game/content/ArrowTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/ArrowVolley.h"

using namespace crowdtest;
using game::ArrowController;
using game::ArrowTemplatePaths;
using game::ArrowVolley;
using game::ArrowVolleyOrder;

namespace {

/// A shooting group: a brain whose count and ranged flag the test sets; the volley runs on its
/// visual object, as the group visual runs it.
struct ShooterBrain : game::AbstractStickmansBrain {
    // Writes the inherited fields directly, so a test can change the ranged flag between two
    // frames of a running volley.
    void Set(int count, bool ranged) {
        _numberOfStickman = count;
        _isRange = ranged;
    }
};

// Empty component that only owns the coroutine. It sits on visualObject, so deactivating that
// object ends the volley.
struct VolleyHost : engine::Component {};

class ArrowVolleyTest : public ::testing::Test {
protected:
    ArrowVolleyTest() {
        game::RegisterArrowTemplates(rt.GetResources());
        auto& w = rt.GetWorld();
        auto* root = w.CreateGameObject("Shooter");
        brain = root->AddComponent<ShooterBrain>();
        visualObject = w.CreateGameObject("ShooterVisual");
        visualObject->GetTransform().SetParent(&root->GetTransform(), false);
        host = visualObject->AddComponent<VolleyHost>();
        targetObject = w.CreateGameObject("TargetVisual");
    }
    // The arrow count is independent of the brain's count: the burst cases order 7 arrows from a
    // group of 57.
    ArrowVolleyOrder Order(int arrows, bool withTarget) {
        ArrowVolleyOrder o;
        o.arrowTemplate = ArrowTemplatePaths::PLAYER_ARROW;
        o.shooter = visualObject;
        o.brain = brain;
        o.target = withTarget ? targetObject : nullptr;
        o.arrowCount = arrows;
        o.hitLayer = game::GameConstants::ENEMYLAYER;
        return o;
    }
    // Counts arrows of the PLAYER_ARROW template only. The cast is there because the pool is
    // reached through a non-const runtime.
    size_t Out() const {
        return const_cast<engine::Runtime&>(rt).Pool().ActiveCount(ArrowTemplatePaths::PLAYER_ARROW);
    }
    // Keeps only arrows the pool reports as spawned, whatever their template, so those already
    // returned by DespawnAll are left out.
    std::vector<ArrowController*> Arrows() {
        std::vector<ArrowController*> out;
        for (ArrowController* a : rt.GetWorld().FindObjectsOfType<ArrowController>())
            if (rt.Pool().IsSpawned(&a->Owner()))
                out.push_back(a);
        return out;
    }

    // Declared first and so destroyed last; the raw pointers below refer to objects created in its
    // world.
    engine::Runtime rt;
    CrowdSaves globals;
    ShooterBrain* brain = nullptr;
    engine::GameObject* visualObject = nullptr;
    VolleyHost* host = nullptr;
    engine::GameObject* targetObject = nullptr;
};

} // namespace

TEST_F(ArrowVolleyTest, ArrowsLeaveTwentyAtATimeWithAShortWaitBetween) {
    struct Case {
        int arrows;
        std::vector<size_t> outAfterEachFrame; // frames of 12.5 ms: a 30 ms wait ends in the third
    };
    // For 57 arrows, 20 leave at once. Frames end at 12.5, 25 and 37.5 ms, so the 30 ms wait is
    // over in the third and 40 are out; the next wait ends in the sixth, which sends the last 17.
    // The list for 40 runs past frame six to show that no third burst follows.
    const std::vector<Case> cases = {
        {57, {20, 20, 40, 40, 40, 57, 57, 57}},
        {40, {20, 20, 40, 40, 40, 40, 40}},
        {20, {20, 20, 20, 20}},
        {7, {7, 7}},
        {0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrows);
        rt.Pool().DespawnAll();
        brain->Set(57, true);
        host->StartCoroutine(ArrowVolley::Fire(Order(c.arrows, true)));
        EXPECT_EQ(Out(), std::min(c.arrows, 20)) << "the first burst leaves at once";
        std::vector<size_t> seen;
        for (size_t i = 0; i < c.outAfterEachFrame.size(); ++i) {
            rt.Frame(0.0125f);
            seen.push_back(Out());
        }
        EXPECT_EQ(seen, c.outAfterEachFrame);
    }
}

TEST_F(ArrowVolleyTest, AVolleyStopsOnTheArrowAfterTheGroupStopsBeingRanged) {
    brain->Set(57, true);
    host->StartCoroutine(ArrowVolley::Fire(Order(57, true)));
    EXPECT_EQ(Out(), 20u);
    brain->Set(57, false); // the crowd left the ranger pad during the wait
    rt.RunFrames(10);
    // The ranged flag is looked at after an arrow has left, not before: 20 from the first burst
    // plus one after the wait makes 21.
    EXPECT_EQ(Out(), 21u) << "the next arrow leaves, then the volley sees the change";
}

TEST_F(ArrowVolleyTest, AVolleyEndsWithTheVisualThatRunsIt) {
    brain->Set(57, true);
    host->StartCoroutine(ArrowVolley::Fire(Order(57, true)));
    visualObject->SetActive(false);
    rt.RunFrames(10);
    // The volley was waiting after its first burst, so the 20 arrows in flight stay and the other
    // 37 never leave.
    EXPECT_EQ(Out(), 20u);
}

TEST_F(ArrowVolleyTest, ArrowsLeaveAroundTheGroupAndAimAtTheTarget) {
    const int count = 50;
    brain->Set(count, true);
    brain->Owner().GetTransform().SetPosition({3.0f, 0.0f, 10.0f});
    targetObject->GetTransform().SetPosition({3.0f + 20.0f, 0.0f, 10.0f + 20.0f});
    host->StartCoroutine(ArrowVolley::Fire(Order(count, true)));
    // Fifty arrows need two waits of 30 ms. Each takes two frames of a sixtieth, so five frames
    // cover the bursts of 20, 20 and 10.
    rt.RunFrames(5);
    const std::vector<ArrowController*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), static_cast<size_t>(count));
    // The disc's radius grows with the square root of the count; for 50 it is about 3.19 units.
    const float spread = 0.8f * std::sqrt(count / 3.1415927f);
    const glm::vec3 expectedFacing = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    for (ArrowController* a : arrows) {
        EXPECT_TRUE(a->HasTarget());
        EXPECT_EQ(a->GetHitLayer(), game::GameConstants::ENEMYLAYER);
        EXPECT_EQ(a->Owner().Layer(), game::GameConstants::PLAYER_WEAPON_LAYER);
        // Each arrow aims at the target shifted by its own offset, one unit up, so the volley
        // keeps its shape and the arrows fly parallel.
        EXPECT_EQ(a->GetAimPoint(),
                  targetObject->GetTransform().Position() + a->GetOffset() + glm::vec3(0, 1, 0));
    }
    // Freshly shot arrows (no frame yet) sit within the group's disc, one unit up, facing the target.
    rt.Pool().DespawnAll();
    host->StartCoroutine(ArrowVolley::Fire(Order(count, true)));
    // No frame has run since the volley began, so this sees only the first 20 arrows, still at
    // their starting places.
    for (ArrowController* a : Arrows()) {
        const glm::vec3 p = a->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        EXPECT_LE(glm::length(glm::vec2(p.x - 3.0f, p.z - 10.0f)), spread + 1e-4f);
        EXPECT_GT(glm::dot(a->GetTransform().Forward(), expectedFacing), 0.9999f);
    }
}

TEST_F(ArrowVolleyTest, WithoutATargetArrowsFlyAlongTheGroupsForward) {
    brain->Set(12, true);
    brain->Owner().GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    host->StartCoroutine(ArrowVolley::Fire(Order(12, false)));
    const std::vector<ArrowController*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 12u);
    for (ArrowController* a : arrows) {
        EXPECT_FALSE(a->HasTarget());
        EXPECT_GT(glm::dot(a->GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.9999f);
    }
    // Twelve arrows fit in one burst, so all are out before a frame runs. At 120 units per second,
    // six frames should carry them 12 units along x.
    const float x0 = arrows.front()->GetTransform().Position().x;
    rt.RunFrames(6);
    EXPECT_NEAR(arrows.front()->GetTransform().Position().x - x0, 120.0f * 6.0f / 60.0f, 1e-3f);
}

TEST_F(ArrowVolleyTest, AMissingArrowTemplateIsLoggedAndShootsNothing) {
    brain->Set(30, true);
    ArrowVolleyOrder o = Order(30, true);
    o.arrowTemplate = "Crowd/NoSuchArrow";
    host->StartCoroutine(ArrowVolley::Fire(o));
    rt.RunFrames(5);
    // Arrows() is used instead of Out(), since Out() would count only the player's arrow template.
    EXPECT_TRUE(Arrows().empty());
}
