#pragma once
// Shared pieces of the crowd tests: a scripted session, a body-counting group visual and a
// bare crowd root built the way the crowd's template lays it out.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/path/PathFollower.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/WorldText.h"
#include "game/content/CrowdColors.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/level/RewardData.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveManager.h"

namespace crowdtest {

/// A play session whose answers the test sets, counting the lose calls.
struct ScriptedSession : game::ICrowdSession {
    game::PlayerData* playerData = nullptr;
    game::InputManager* input = nullptr;
    bool reachedEnd = false;
    game::RewardData reward;
    int loseCalls = 0;
    game::PlayerData* GetPlayerData() override { return playerData; }
    game::InputManager* GetInputManager() override { return input; }
    bool GetIfReachedEndLevel() override { return reachedEnd; }
    game::RewardData* GetRewardData() override { return &reward; }
    void LoseLevel() override { ++loseCalls; }
};

/// A visual that keeps one pretend body per stickman: it adds bodies when the count rises above
/// them and loses one only when a body is removed, as the real one does.
struct CountingVisual : game::AbstractStickmanGroupVisual {
    int bodies = 0;
    int attackCalls = 0;
    int attackLayer = -1;
    int movingCalls = 0;
    void UpdateGroupNumber(int stickmanNumber, bool) override {
        if (stickmanNumber > bodies)
            bodies = stickmanNumber;
    }
    void ClearGroup() override { bodies = 0; }
    void RemoveSingleStickman(engine::GameObject*) override { --bodies; }
    void SetGroupIdle() override {}
    void SetGroupMoving() override { ++movingCalls; }
    void SetGroupAttack(game::AbstractStickmansBrain*, int layer, bool, int, float) override {
        ++attackCalls;
        attackLayer = layer;
    }
    void SetGroupDie() override {}
    glm::vec3 GetAttackTarget() const override { return Owner().GetTransform().Position(); }
};

/// Gives the current runtime's saved records an in-memory store (declare it after the runtime:
/// each runtime starts with fresh records and event bus of its own).
struct CrowdSaves {
    CrowdSaves() { game::SaveManager::SetStore(&store); }
    ~CrowdSaves() { game::SaveManager::SetStore(nullptr); } // the store goes before the runtime
    engine::MemorySettingsStore store;
};

inline game::PlayerData* MakePlayerData(engine::Runtime& rt, int unitLevel) {
    auto& w = rt.GetWorld();
    w.SuspendAwake();
    auto* pd = w.CreateGameObject("PlayerData")->AddComponent<game::PlayerData>();
    pd->_stickmanColors = game::CreateCrowdColorMaterials();
    w.ResumeAwake();
    for (int i = 0; i < unitLevel; ++i)
        pd->UpgradeUnit();
    return pd;
}

/// The parts of a bare crowd root.
struct BareCrowd {
    engine::GameObject* root = nullptr;
    game::CharacterController* brain = nullptr;
    game::CharacterMovementController* movement = nullptr;
    engine::PathFollower* follower = nullptr;
    engine::GameObject* moveTarget = nullptr;
    engine::GameObject* stickmanParent = nullptr;
    engine::GameObject* cameraTarget = nullptr;
    game::StickmanNumberIndicator* indicator = nullptr;
};

/// Root with follower, movement and brain; children: steering target, body parent (carrying
/// the visual `V`), camera target and the count label. Built with Awake suspended, like a
/// template, so `session` is in place before the crowd starts.
template <class V>
BareCrowd MakeBareCrowd(engine::Runtime& rt, game::ICrowdSession* session) {
    auto& w = rt.GetWorld();
    w.SuspendAwake();
    BareCrowd c;
    c.root = w.CreateGameObject("Crowd");
    c.follower = c.root->AddComponent<engine::PathFollower>();
    c.movement = c.root->AddComponent<game::CharacterMovementController>();
    c.brain = c.root->AddComponent<game::CharacterController>();
    c.brain->SetSession(session);
    c.moveTarget = w.CreateGameObject("MoveTarget");
    c.moveTarget->GetTransform().SetParent(&c.root->GetTransform(), false);
    c.stickmanParent = w.CreateGameObject("StickmanParent");
    c.stickmanParent->GetTransform().SetParent(&c.root->GetTransform(), false);
    c.stickmanParent->AddComponent<V>();
    c.cameraTarget = w.CreateGameObject("CameraTarget");
    c.cameraTarget->GetTransform().SetParent(&c.root->GetTransform(), false);
    auto* label = w.CreateGameObject("Count");
    label->GetTransform().SetParent(&c.root->GetTransform(), false);
    label->AddComponent<engine::ui::WorldText>();
    c.indicator = label->AddComponent<game::StickmanNumberIndicator>();
    c.movement->_stickmanMoveTarget = c.moveTarget;
    c.movement->_stickmanParent = c.stickmanParent;
    c.movement->_cameraTarget = c.cameraTarget;
    c.brain->_countStickman = label;
    w.ResumeAwake();
    return c;
}

} // namespace crowdtest
