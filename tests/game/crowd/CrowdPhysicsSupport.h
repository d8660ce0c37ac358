#pragma once
// A physics world with a straight road box and the crowd's real templates, for the crowd's
// body tests and the road scenario.

#include <memory>

#include "CrowdTestSupport.h"
#include "engine/path/Path.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Resources.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/content/CrowdTemplates.h"
#include "game/core/GameConstants.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"

namespace crowdtest {

/// A road of `width` x `length` world units with its top at y = 0, starting at z = 0.
inline engine::GameObject* MakeRoad(engine::Runtime& rt, float width, float length) {
    auto* road = rt.GetWorld().CreateGameObject("Road");
    road->SetLayer(game::GameConstants::GROUND_LAYER);
    auto* box = road->AddComponent<engine::BoxCollider>();
    box->SetSize({width, 1.0f, length});
    box->SetCenter({0.0f, -0.5f, length * 0.5f});
    return road;
}

/// The crowd template on a straight path along the road; it starts in the next frame.
struct TemplateCrowd {
    engine::GameObject* root = nullptr;
    game::CharacterController* brain = nullptr;
    game::CharacterMovementController* movement = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
    engine::PathFollower* follower = nullptr;
};

inline TemplateCrowd SpawnTemplateCrowd(engine::Runtime& rt, game::ICrowdSession* session, float pathLength) {
    TemplateCrowd c;
    c.root = rt.GetResources().Instantiate(game::CrowdTemplatePaths::PLAYER_CROWD);
    c.brain = c.root->GetComponent<game::CharacterController>();
    c.brain->SetSession(session);
    c.movement = c.root->GetComponent<game::CharacterMovementController>();
    c.visual = c.root->GetComponentInChildren<game::StickmanGroupVisual>(true);
    c.follower = c.root->GetComponent<engine::PathFollower>();
    c.follower->SetPath(std::make_shared<engine::Path>(engine::Path::Line({0, 0, 0}, pathLength)), 0.0f);
    return c;
}

/// Runtime with physics and the crowd's templates registered.
struct CrowdWorld {
    CrowdWorld() {
        physics = rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        game::RegisterCrowdTemplates(rt.GetResources());
    }
    engine::Runtime rt;
    CrowdSaves globals;
    engine::PhysicsWorld* physics = nullptr;
};

} // namespace crowdtest

namespace crowdtest {

/// An enemy-like brain: a formation group of the crowd's bodies moved to the enemy layer, that
/// answers a detection the way a melee enemy does (the crowd attacks it, its bodies become
/// lethal impactors on the crowd's layer and are thrown at the crowd).
struct FightBrain : game::AbstractStickmansBrain {
    void SetCount(int n) { _numberOfStickman = n; }
    void Start() override { SetUp(_numberOfStickman); }
    void Attack(game::AbstractStickmansBrain* target) override {
        game::AbstractStickmansBrain::Attack(target);
        target->Attack(this);
        if (auto* visual = GetGroupVisual())
            visual->SetGroupAttack(target, game::GameConstants::PLAYER_LAYER, false, 0, 0.0f);
    }
};

/// A formation group of `count` bodies at `position`, on the enemy layer; starts next frame.
inline FightBrain* MakeEnemyGroup(engine::Runtime& rt, const glm::vec3& position, int count) {
    auto& w = rt.GetWorld();
    w.SuspendAwake();
    auto* root = w.CreateGameObject("EnemyGroup");
    root->GetTransform().SetPosition(position);
    root->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    auto* brain = root->AddComponent<FightBrain>();
    brain->SetCount(count);
    auto* group = w.CreateGameObject("Group");
    group->GetTransform().SetParent(&root->GetTransform(), false);
    auto* visual = group->AddComponent<game::StickmanGroupVisual>();
    visual->_isUsingPhysics = false;
    visual->_stickmanPrefab = game::CrowdTemplatePaths::PLAYER_STICKMAN;
    w.ResumeAwake();
    return brain;
}

/// Moves every body of a formation group to the enemy layer.
inline void MoveToEnemyLayer(game::StickmanGroupVisual& visual) {
    for (size_t i = 0; i < visual.StickmanCount(); ++i)
        visual.GetStickman(i)->SetLayerRecursively(game::GameConstants::ENEMYLAYER);
}

} // namespace crowdtest
