#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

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
