#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformJournal.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, ChildFollowsParentPoseAndKeepsWorldPoseWhenReparented) {
    Runtime rt;
    auto& parent = rt.GetWorld().CreateGameObject("p")->GetTransform();
    auto& child = rt.GetWorld().CreateGameObject("c")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0}); // +z turns to +x
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({10, 0, 4});
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
    parent.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 4});
    ExpectNear(parent.Forward(), {1, 0, 0});
    ExpectNear(parent.Right(), {0, 0, -1});
    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {0, 0, 4});
    ExpectNear(child.LossyScale(), {1, 1, 1}); // the world pose, scale included, is kept throughout
}

TEST(Transform, ReparentingWithoutKeepingWorldPoseKeepsLocalValues) {
    Runtime rt;
    auto& parent = rt.GetWorld().CreateGameObject("p")->GetTransform();
    auto& child = rt.GetWorld().CreateGameObject("c")->GetTransform();
    parent.SetPosition({0, 5, 0});
    child.SetLocalPosition({1, 0, 0});
    child.SetParent(&parent, false);
    ExpectNear(child.Position(), {1, 5, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0});
}

TEST(Transform, CyclesAreRefusedAndInactiveParentsDeactivateChildren) {
    Runtime rt;
    auto* a = rt.GetWorld().CreateGameObject("a");
    auto* b = rt.GetWorld().CreateGameObject("b");
    b->GetTransform().SetParent(&a->GetTransform());
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    a->SetActive(false);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(b->ActiveInHierarchy());
}

TEST(Transform, LookAtTurnsForwardTowardsTheTarget) {
    Runtime rt;
    auto& t = rt.GetWorld().CreateGameObject("cam")->GetTransform();
    t.SetPosition({0, 10, -10});
    t.LookAt({0, 0, 0});
    ExpectNear(t.Forward(), glm::normalize(glm::vec3(0, -10, 10)));
    EXPECT_GT(t.Up().y, 0.0f);
}

// The change count's promise, checked over a long run of random moves in a small hierarchy with
// other readers about: whenever a transform's count is what it was when its pose was last read,
// its world position is still what was read then. The other readers clean parts of the chain in
// between, the case where a walk down from a moved ancestor stops early.
TEST(Transform, AnUnchangedCountMeansAnUnchangedPose) {
    Runtime rt;
    std::vector<Transform*> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(&rt.GetWorld().CreateGameObject("n" + std::to_string(i))->GetTransform());
    // root 0 <- 1 <- 2 <- 3, and root 4 <- 5
    nodes[1]->SetParent(nodes[0], false);
    nodes[2]->SetParent(nodes[1], false);
    nodes[3]->SetParent(nodes[2], false);
    nodes[5]->SetParent(nodes[4], false);
    uint32_t seed = 7u;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    struct Reader {
        Transform* t;
        uint32_t seen;
        glm::vec3 position;
    };
    std::vector<Reader> readers;
    for (Transform* t : nodes)
        readers.push_back({t, t->ChangeCount(), t->Position()});
    int skipped = 0;
    for (int step = 0; step < 5000; ++step) {
        Transform& t = *nodes[next(6)];
        switch (next(5)) {
        case 0:
            t.SetLocalPosition(glm::vec3(next(9), next(9), next(9)) - 4.0f);
            break;
        case 1:
            t.SetLocalRotation(glm::angleAxis(0.1f * static_cast<float>(next(60)), glm::vec3(0, 1, 0)));
            break;
        case 2:
            t.SetLocalScale(glm::vec3(1.0f + 0.5f * static_cast<float>(next(3))));
            break;
        case 3:
            (void)t.Position(); // someone else reads, which cleans its chain
            break;
        default: {
            Reader& r = readers[next(6)];
            if (r.t->ChangeCount() == r.seen) {
                ++skipped;
                glm::mat4 world(1.0f); // worked out afresh, without the cached matrices
                for (const Transform* a = r.t; a != nullptr; a = a->Parent())
                    world = glm::translate(glm::mat4(1.0f), a->LocalPosition()) * glm::mat4_cast(a->LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), a->LocalScale()) * world;
                ASSERT_LT(glm::length(glm::vec3(world[3]) - r.position), 1e-3f) << "step " << step;
            } else {
                r.seen = r.t->ChangeCount();
                r.position = r.t->Position();
            }
        }
        }
    }
    EXPECT_GT(skipped, 100) << "the count stays put often enough to be worth reading";
}

// A journal names each joined transform once per clearing, at its own first change (any setter,
// a new parent), never for an ancestor's move or while paused; a transform that leaves it or is
// destroyed is blanked, and one that leaves and joins again is entered again.
TEST(Transform, AJournalNamesEachTransformThatChangedItselfOnce) {
    TransformJournal journal; // outlives the transforms joined to it
    Runtime rt;
    World& world = rt.GetWorld();
    auto& frame = world.CreateGameObject("frame")->GetTransform();
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    GameObject* c = world.CreateGameObject("c");
    for (GameObject* go : {a, b, c})
        go->GetTransform().SetParent(&frame, false);
    a->GetTransform().SetJournal(&journal, 1);
    b->GetTransform().SetJournal(&journal, 2);
    c->GetTransform().SetJournal(&journal, 3);
    auto tags = [&journal] {
        std::vector<uint32_t> out;
        for (const TransformJournal::Entry& e : journal.Entries())
            out.push_back(e.transform != nullptr ? e.tag : 0u);
        return out;
    };

    frame.SetPosition({0, 0, 5});
    EXPECT_TRUE(journal.Entries().empty()) << "a parent's move is not a change of the children's own";
    b->GetTransform().SetLocalPosition({1, 0, 0});
    a->GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    b->GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(tags(), (std::vector<uint32_t>{2, 1})) << "once each, in the order of their first change";

    journal.Clear();
    journal.SetPaused(true);
    a->GetTransform().SetLocalPosition({3, 0, 0});
    journal.SetPaused(false);
    EXPECT_TRUE(journal.Entries().empty()) << "paused";
    c->GetTransform().SetLocalScale({2, 2, 2});
    a->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{3, 1}));

    a->GetTransform().SetJournal(nullptr);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{3, 0})) << "a transform that leaves is blanked";
    a->GetTransform().SetJournal(&journal, 4);
    a->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(tags(), (std::vector<uint32_t>{3, 0, 4})) << "and entered again once back";

    world.Destroy(c);
    rt.RunFrames(1, 0.02f);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{0, 0, 4})) << "a destroyed transform is blanked";
}
