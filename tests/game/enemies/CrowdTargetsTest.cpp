// An enemy group's view of the crowd's bodies: which children of the crowd's group object it
// charges at, as the crowd changes between its steps, and the nearest of them to each body.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/IPoolable.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/CrowdTargets.h"
#include "game/level/IStickmanBody.h"

namespace {

// A crowd body as far as the targets look at it: alive or not, and alive again at each spawn.
class CrowdBody : public engine::Component, public engine::IPoolable, public game::IStickmanBody {
public:
    // The pool hands the same copy out again, so the flag has to be cleared here; otherwise a body
    // that died before going back would come out dead and not count as a target.
    void OnSpawned() override { dead = false; }
    void OnDespawned() override {}
    void SetStickmanDie(bool) override { dead = true; }
    void Fall() override {}
    void Jump(float) override {}
    bool CheckIfGrounded() const override { return true; }
    bool GetDieStatus() const override { return dead; }
    bool GetIsJumping() const override { return false; }
    void MoveToStair() override {}
    void StopAtChest() override {}
    void SetStickmanRun(bool) override {}
    void AttackByBoss() override {}
    bool dead = false;
};

// Something else of the same object, listed before the body, as on the game's bodies.
class Decoration : public engine::Component {};

constexpr const char* BODY = "Tests/CrowdTargetBody";
constexpr const char* EFFECT = "Tests/CrowdTargetEffect";

class CrowdTargetsTest : public ::testing::Test {
public:
    // Registers the two templates the pool spawns from and makes the group they are put under. The
    // body template carries a CrowdBody behind another component; the effect template has none, so
    // an effect is a child of the group that must not become a target.
    void SetUp() override {
        rt.GetResources().RegisterTemplate(BODY, [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("Body");
            go->AddComponent<Decoration>();
            go->AddComponent<CrowdBody>();
            return go;
        });
        rt.GetResources().RegisterTemplate(EFFECT, [](engine::Runtime& r) {
            engine::GameObject* go = r.GetWorld().CreateGameObject("Effect");
            go->AddComponent<Decoration>();
            return go;
        });
        group = rt.GetWorld().CreateGameObject("Group");
    }
    // A pooled body under the group, at x = `label` on the road (its label in the expectations).
    engine::GameObject* Spawn(int label, const char* what = BODY) {
        engine::GameObject* go =
            rt.Pool().Spawn(what, glm::vec3(static_cast<float>(label), 0.0f, 5.0f), &group->GetTransform());
        EXPECT_NE(go, nullptr);
        return go;
    }
    // The targets expose positions, not objects, so a body is recognised by its x. Small whole
    // numbers are exact in float, and the cast gives the label back unchanged.
    std::vector<int> Labels(const game::CrowdTargets& targets) const {
        std::vector<int> out;
        for (const glm::vec3& p : targets.Places())
            out.push_back(static_cast<int>(p.x));
        return out;
    }
    // Looks up by the child order at the moment of the call. The index equals the label only while
    // the children are still in the order they were spawned.
    engine::GameObject* Child(size_t i) const { return &group->GetTransform().GetChild(i)->Owner(); }

    engine::Runtime rt;
    engine::GameObject* group = nullptr;
};

// Between two steps of a charge the crowd changes; the second step must see the crowd as it is
// then, whatever the first one remembered.
TEST_F(CrowdTargetsTest, EachStepSeesTheLivingActiveBodiesAsTheyAreThenInChildOrder) {
    // One change made between two Refresh calls, with the labels that must remain afterwards, in
    // child order.
    struct Case {
        const char* change;
        std::function<void(CrowdTargetsTest&)> apply;
        std::vector<int> expected;
    };
    // Some cases capture this lambda by reference, so it has to stay in scope until the loop below
    // has run them.
    const auto body = [](CrowdTargetsTest& t, size_t i) { return t.Child(i)->GetComponent<CrowdBody>(); };
    const std::vector<Case> cases = {
        {"nothing", [](CrowdTargetsTest&) {}, {0, 1, 2, 3, 4, 5}},
        {"a body dies", [&](CrowdTargetsTest& t) { body(t, 2)->dead = true; }, {0, 1, 3, 4, 5}},
        {"a body is deactivated", [](CrowdTargetsTest& t) { t.Child(4)->SetActive(false); }, {0, 1, 2, 3, 5}},
        {"a body in the middle goes back to the pool",
         [](CrowdTargetsTest& t) { t.rt.Pool().Despawn(t.Child(1)); }, {0, 2, 3, 4, 5}},
        {"a dead body goes back and comes out again alive in the same step",
         [&](CrowdTargetsTest& t) {
             // Death, return and reuse all happen before the next Refresh. The object at index 5
             // is the same pointer as before, yet it is alive and stands at x = 9, so a remembered
             // pointer with its old place or old state would give the wrong answer.
             body(t, 5)->dead = true;
             t.rt.Pool().Despawn(t.Child(5));
             engine::GameObject* again = t.Spawn(9);
             EXPECT_EQ(again, t.Child(5)) << "the pool hands the same copy back";
         },
         {0, 1, 2, 3, 4, 9}},
        {"a body goes back and an effect comes out at its place",
         [](CrowdTargetsTest& t) {
             // The group again has six children and the last index is filled again, but by an
             // object without a body. An unchanged child count therefore says nothing about who
             // the targets are.
             t.rt.Pool().Despawn(t.Child(5));
             t.Spawn(7, EFFECT);
         },
         {0, 1, 2, 3, 4}},
        {"a body loses its body component", [&](CrowdTargetsTest& t) { t.rt.GetWorld().Destroy(body(t, 3)); },
         {0, 1, 2, 4, 5}},
        {"a body is moved to the front", [](CrowdTargetsTest& t) { t.Child(4)->GetTransform().SetSiblingIndex(0); },
         {4, 0, 1, 2, 3, 5}},
        {"an effect comes out between the bodies",
         [](CrowdTargetsTest& t) { t.Spawn(8, EFFECT)->GetTransform().SetSiblingIndex(2); }, {0, 1, 2, 3, 4, 5}},
        {"a new body joins", [](CrowdTargetsTest& t) { t.Spawn(6); }, {0, 1, 2, 3, 4, 5, 6}},
        {"a body is destroyed", [](CrowdTargetsTest& t) { t.rt.GetWorld().Destroy(t.Child(0)); }, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Fresh copies: what a case did to one (a lost component) is not the next case's.
        for (engine::Transform* child : std::vector<engine::Transform*>(group->GetTransform().Children()))
            rt.GetWorld().Destroy(&child->Owner());
        // Destroyed objects leave at the frame, so one has to run before the group can be counted
        // as empty.
        rt.RunFrames(1);
        ASSERT_EQ(group->GetTransform().ChildCount(), 0u);
        for (int i = 0; i < 6; ++i)
            Spawn(i);
        // A new object for each case, so what it remembers at the second Refresh comes from the
        // six bodies of this case alone.
        game::CrowdTargets targets;
        targets.Refresh(group);
        ASSERT_EQ(Labels(targets), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        c.apply(*this);
        // No frame has run since the change, so a component or object passed to Destroy has not
        // been deleted yet. It must be left out already.
        targets.Refresh(group);
        EXPECT_EQ(Labels(targets), c.expected);
        rt.RunFrames(1); // deletes what was destroyed: the next step must not reach it
        targets.Refresh(group);
        EXPECT_EQ(Labels(targets), c.expected);
    }
}

// A fight thins the crowd by more bodies at once than the walk looks ahead for.
TEST_F(CrowdTargetsTest, ManyBodiesLeavingAtOnceLeaveTheRestAsTargets) {
    // Spawned in order into an empty group, so index and label agree for all 100 until the first
    // one leaves.
    for (int i = 0; i < 100; ++i)
        Spawn(i);
    game::CrowdTargets targets;
    targets.Refresh(group);
    ASSERT_EQ(targets.Places().size(), 100u);
    // Collected before the first Despawn, so that indices 10 to 79 are all read from an unchanged
    // child list.
    std::vector<engine::GameObject*> leaving;
    for (size_t i = 10; i < 80; ++i)
        leaving.push_back(Child(i));
    // Killed while index 85 still means label 85. It leaves a dead body among the survivors that
    // follow the long gap.
    Child(85)->GetComponent<CrowdBody>()->dead = true;
    for (engine::GameObject* go : leaving)
        rt.Pool().Despawn(go);
    targets.Refresh(group);
    // What remains is 0 to 9, 80 to 84 and 86 to 99: 29 bodies, still in child order.
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if ((i < 10 || i >= 80) && i != 85)
            expected.push_back(i);
    EXPECT_EQ(Labels(targets), expected);
    EXPECT_EQ(game::CrowdTargets{}.NearestTo({1.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 5.0f}), glm::vec3(3.0f, 4.0f, 5.0f))
        << "no targets: the fallback";
}

// The grid answers many queries against many places; its answer must be the scan's, the same
// body, including the first of several equally near ones.
TEST_F(CrowdTargetsTest, TheNearestIsTheScansNearestForEveryCrowdShapeAndQuery) {
    // A crowd layout to build. The generator is passed in so that random shapes draw from the
    // test's one seeded sequence.
    struct Shape {
        const char* name;
        std::function<std::vector<glm::vec3>(std::mt19937&)> places;
    };
    const std::vector<Shape> shapes = {
        {"a disc of a thousand",
         [](std::mt19937& g) {
             std::normal_distribution<float> d(0.0f, 6.0f);
             std::vector<glm::vec3> out;
             for (int i = 0; i < 1000; ++i)
                 out.emplace_back(d(g), 0.5f, 300.0f + d(g));
             return out;
         }},
        {"a lattice (many equally near)",
         [](std::mt19937&) {
             std::vector<glm::vec3> out;
             // 400 bodies with x from -10 to 9 and z from 0 to 19. The height runs 0, 1, 2 from
             // row to row, so the grid and the scan must also agree on how height counts in the
             // distance.
             for (int z = 0; z < 20; ++z)
                 for (int x = 0; x < 20; ++x)
                     out.emplace_back(static_cast<float>(x) - 10.0f, static_cast<float>(z % 3), static_cast<float>(z));
             return out;
         }},
        {"a crowd split in two far apart, with a straggler",
         [](std::mt19937& g) {
             std::uniform_real_distribution<float> d(-2.0f, 2.0f);
             std::vector<glm::vec3> out;
             // 150 bodies around z = 100 and 150 around z = 160, then one at z = -500. Nearly all
             // of the crowd's length is empty, so a search starting in an empty stretch has to go
             // on until it reaches somebody.
             for (int i = 0; i < 300; ++i)
                 out.emplace_back(d(g), 0.0f, (i % 2 == 0 ? 100.0f : 160.0f) + d(g));
             out.emplace_back(40.0f, 0.0f, -500.0f);
             return out;
         }},
        {"everyone on one spot and one line",
         [](std::mt19937&) {
             // 100 bodies share one point, and the line that follows starts on that point too,
             // making 101 there. Every x is 1, so the crowd has no width at all, and a cell size
             // taken from the width alone would be zero.
             std::vector<glm::vec3> out(100, glm::vec3(1.0f, 0.0f, 2.0f));
             for (int i = 0; i < 100; ++i)
                 out.emplace_back(1.0f, 0.0f, 2.0f + static_cast<float>(i) * 0.25f);
             return out;
         }},
        {"a body thrown into nowhere",
         [](std::mt19937& g) {
             std::uniform_real_distribution<float> d(-5.0f, 5.0f);
             std::vector<glm::vec3> out;
             for (int i = 0; i < 200; ++i)
                 out.emplace_back(d(g), 0.0f, d(g));
             // Comparisons with NaN are false and converting it to an integer is undefined in C++,
             // so this body has no usable cell. It must not disturb the answers for the other 199.
             out[57].x = std::numeric_limits<float>::quiet_NaN();
             return out;
         }},
    };
    // A fixed seed repeats the same crowds on each run. The shapes share the generator, so adding
    // or reordering one changes the points and queries of those after it.
    std::mt19937 g(14);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<glm::vec3> places = shape.places(g);
        for (engine::Transform* child : std::vector<engine::Transform*>(group->GetTransform().Children()))
            rt.GetWorld().Destroy(&child->Owner());
        rt.RunFrames(1);
        // Bodies are made in the order of `places`, so child order and scan order match. Without
        // that, the first of several equally near bodies could differ between the two.
        for (const glm::vec3& p : places) {
            engine::GameObject* go = rt.GetWorld().CreateGameObject("Body");
            go->AddComponent<CrowdBody>();
            go->GetTransform().SetParent(&group->GetTransform(), false);
            // Set after the parent, so that p is where the body finally stands.
            go->GetTransform().SetPosition(p);
        }
        // Queries inside, around and far outside the crowd, on places and between them.
        std::vector<glm::vec3> queries;
        std::uniform_real_distribution<float> spread(-40.0f, 40.0f);
        for (int i = 0; i < 300; ++i) {
            // Steps through the places by sevens, wrapping round. With the 200 places of the last
            // shape, i = 151 gives 1057 % 200 = 57, the thrown body, so one query has NaN for its
            // own x.
            const glm::vec3& near = places[static_cast<size_t>(i * 7) % places.size()];
            // A third of the queries stand exactly on a body, a third lie within 2 units of one on
            // each axis (40 * 0.05), and a third up to 40 units away on each axis.
            queries.push_back(i % 3 == 0 ? near : near + glm::vec3(spread(g), spread(g), spread(g)) * (i % 3 == 1 ? 0.05f : 1.0f));
        }
        // The x values run from -19.5 to 0.5. A query at -9.5 is as far from the bodies at x = -10
        // as from those at -9, so the earlier child must win; those below -10 lie outside the
        // lattice.
        for (int x = -10; x <= 10; ++x)
            queries.emplace_back(static_cast<float>(x) - 9.5f, 0.0f, 4.5f); // halfway between lattice points
        // At this distance the square is about 1e12, where neighbouring floats are 65536 apart.
        // Sideways differences of a few units vanish in it, which makes further ties.
        queries.emplace_back(0.0f, 0.0f, 1e6f);
        queries.emplace_back(-1e5f, 7.0f, -1e5f);
        game::CrowdTargets targets;
        // The number of queries to come is passed here, which the tests above leave out.
        targets.Refresh(group, queries.size());
        // Holds for the shape with the thrown body too: a NaN place is still listed as a target.
        ASSERT_EQ(targets.Places().size(), places.size());
        // Not a place in any shape, so a fallback returned by one search and not the other shows
        // up as a mismatch.
        const glm::vec3 fallback(123.0f, 0.0f, 456.0f);
        for (const glm::vec3& q : queries) {
            const glm::vec3 expected = game::CrowdTargets::ScanNearest(q, places, fallback);
            const glm::vec3 got = targets.NearestTo(q, fallback);
            // NaN is not equal to itself, so the plain comparison would fail even when both
            // searches return the thrown body. The second half accepts that case.
            ASSERT_TRUE(got == expected || (std::isnan(got.x) && std::isnan(expected.x)))
                << "query (" << q.x << ", " << q.z << "): got (" << got.x << ", " << got.z << "), the scan ("
                << expected.x << ", " << expected.z << ")";
        }
    }
}

} // namespace
