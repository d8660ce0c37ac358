#pragma once
// The player's crowd as the benchmarks run it: the game's crowd template on a long straight
// road without a play scene around it (no player data, so one stickman to start; no input),
// grown to a count and settled into its disc.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "game/content/CrowdTemplates.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/RewardData.h"

namespace bench_crowd {

constexpr float STEP = 0.02f;
constexpr float PATH_LENGTH = 100000.0f;

/// The crowd's session with no level around it: it never ends and nobody loses.
struct Session : game::ICrowdSession {
    game::RewardData reward;
    game::PlayerData* GetPlayerData() override { return nullptr; }
    game::InputManager* GetInputManager() override { return nullptr; }
    bool GetIfReachedEndLevel() override { return false; }
    game::RewardData* GetRewardData() override { return &reward; }
    void LoseLevel() override {}
};

/// Ground 200 units wide along the whole path, on the ground layer.
inline void AddGround(engine::Runtime& rt) {
    auto* ground = rt.GetWorld().CreateGameObject("Ground");
    ground->SetLayer(game::GameConstants::GROUND_LAYER);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetSize({200.0f, 1.0f, PATH_LENGTH});
    box->SetCenter({0.0f, -0.5f, PATH_LENGTH * 0.5f});
}

struct Crowd {
    game::CharacterController* brain = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
};

/// The crowd template (registered by the caller) on a straight path, grown to `count` bodies
/// and settled; `shownBodies` > 0 raises the visual's cap on shown bodies to it, and `running`
/// starts the level so the crowd runs down the path.
inline Crowd SpawnSettledCrowd(engine::Runtime& rt, Session& session, int count, int shownBodies, bool running) {
    Crowd crowd;
    engine::GameObject* root = rt.GetResources().Instantiate(game::CrowdTemplatePaths::PLAYER_CROWD);
    crowd.brain = root->GetComponent<game::CharacterController>();
    crowd.brain->SetSession(&session);
    crowd.visual = root->GetComponentInChildren<game::StickmanGroupVisual>(true);
    root->GetComponent<engine::PathFollower>()->SetPath(
        std::make_shared<engine::Path>(engine::Path::Line({0, 0, 0}, PATH_LENGTH)), 0.0f);
    if (shownBodies > 0)
        crowd.visual->_maxShownBodies = shownBodies;
    rt.Frame(STEP);
    crowd.brain->UpdateStickmanNumber(count - 1, true);
    // Spawning takes count / 41 steps, then the bodies settle into their disc.
    rt.RunFrames(count / game::StickmanGroupVisual::SPAWN_PER_STEP + 150, STEP);
    if (running)
        game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
    rt.RunFrames(10, STEP);
    return crowd;
}

} // namespace bench_crowd
