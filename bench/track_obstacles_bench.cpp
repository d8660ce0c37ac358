// What the road's moving obstacles cost next to the crowd: whole frames of one physics step
// with a running crowd of 1 000 bodies, without obstacles and with 30 moving ones (sliding
// blocks, spinning bars and hammers, crushers: tweens every frame and their deadly triggers
// teleported in the physics world every step). The obstacles stand far enough down the road
// that the crowd never reaches them, so both cases carry the same bodies. Their share of the
// frame is (with - without) / with. On a busy machine that difference drowns in the crowd's
// noise, so a second benchmark runs the same road without the crowd: its two cases give the
// obstacles' own cost per frame, to set against the crowd frame.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/CrowdTemplates.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/ICrowdSession.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/RewardData.h"
#include "game/level/StageObjects.h"
#include "game/track/ObstacleController.h"

namespace {

constexpr float STEP = 0.02f;
constexpr float PATH_LENGTH = 100000.0f;
constexpr int BODIES = 1000;
// Far beyond where the crowd gets during a run of the benchmark.
constexpr float OBSTACLES_FROM_Z = 3000.0f;

struct BenchSession : game::ICrowdSession {
    game::RewardData reward;
    game::PlayerData* GetPlayerData() override { return nullptr; }
    game::InputManager* GetInputManager() override { return nullptr; }
    bool GetIfReachedEndLevel() override { return false; }
    game::RewardData* GetRewardData() override { return &reward; }
    void LoseLevel() override {}
};

// The record of obstacle `i`: every kind in turn, each moving as the levels use it.
game::StageObjectData ObstacleEntry(int i) {
    const std::string at = R"("Postion":{"x":0.0,"y":0.0,"z":)" + std::to_string(OBSTACLES_FROM_Z + 12.0f * i) + "}";
    switch (i % 4) {
    case 0:
        return {game::TrackObjectIds::SLIDE_BLOCK,
                "{" + at + R"(,"StartMoveTarget":{"x":-4.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":4.0,"y":0.0,"z":0.0},"MoveTime":1.5,"StopTime":0.5})"};
    case 1:
        return {game::TrackObjectIds::SPIN_BAR, "{" + at + R"(,"RotationSpeed":1.0})"};
    case 2:
        return {game::TrackObjectIds::SPIN_HAMMER, "{" + at + R"(,"RotationSpeed":-1.5})"};
    default:
        return {game::TrackObjectIds::CRUSHER, "{" + at + R"(,"TimeBetweenAction":1.0,"TimeWaitAfterAction":0.5})"};
    }
}

struct TrackScene {
    TrackScene(int obstacles, bool withCrowd) {
        physics = rt.AddSystem(std::make_unique<engine::PhysicsWorld>());
        rt.GetTime().SetFixedDeltaTime(STEP);
        game::RegisterCrowdTemplates(rt.GetResources());
        game::RegisterTrackObjectTemplates(rt.GetResources());
        auto* ground = rt.GetWorld().CreateGameObject("Ground");
        ground->SetLayer(game::GameConstants::GROUND_LAYER);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({200.0f, 1.0f, PATH_LENGTH});
        box->SetCenter({0.0f, -0.5f, PATH_LENGTH * 0.5f});
        for (int i = 0; i < obstacles; ++i)
            if (game::SpawnStageObject(rt.GetResources(), ObstacleEntry(i)) != nullptr)
                ++placed;
        if (!withCrowd) {
            rt.RunFrames(10, STEP);
            return;
        }

        engine::GameObject* root = rt.GetResources().Instantiate(game::CrowdTemplatePaths::PLAYER_CROWD);
        brain = root->GetComponent<game::CharacterController>();
        brain->SetSession(&session);
        visual = root->GetComponentInChildren<game::StickmanGroupVisual>(true);
        root->GetComponent<engine::PathFollower>()->SetPath(
            std::make_shared<engine::Path>(engine::Path::Line({0, 0, 0}, PATH_LENGTH)), 0.0f);
        rt.Frame(STEP);
        brain->UpdateStickmanNumber(BODIES - 1, true);
        rt.RunFrames(BODIES / game::StickmanGroupVisual::SPAWN_PER_STEP + 150, STEP);
        game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);
        rt.RunFrames(10, STEP);
    }

    BenchSession session;
    engine::Runtime rt;
    engine::PhysicsWorld* physics = nullptr;
    game::CharacterController* brain = nullptr;
    game::StickmanGroupVisual* visual = nullptr;
    int placed = 0;
};

void BM_TrackFrameWithObstacles(benchmark::State& state) {
    TrackScene scene(static_cast<int>(state.range(0)), true);
    if (scene.placed != state.range(0)) {
        state.SkipWithError("an obstacle template is missing");
        return;
    }
    for (auto _ : state)
        scene.rt.Frame(STEP);
    state.counters["obstacles"] = scene.placed;
    state.counters["bodies"] = static_cast<double>(scene.visual->StickmanCount());
}
BENCHMARK(BM_TrackFrameWithObstacles)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same frames on the road alone: what the obstacles add to an otherwise empty frame.
void BM_TrackFrameObstaclesOnly(benchmark::State& state) {
    TrackScene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        scene.rt.Frame(STEP);
    state.counters["obstacles"] = static_cast<double>(scene.rt.GetWorld().FindObjectsOfType<game::ObstacleController>().size());
}
BENCHMARK(BM_TrackFrameObstaclesOnly)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
