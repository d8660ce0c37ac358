/*
 * Plays a level ending in one of two variants, a fight with the boss or a march through boards;
 * SetUpData picks one and the rest reads _isBossFight, so it has to run before StartEndLevel.
 * StartEndLevel takes the crowd's group over and starts the coroutines: March moves the group, and
 * in a fight Fight drives the boss alongside. The two never signal each other; both poll
 * LivingBodies, and a count of zero ends the march and fells the boss. March then leads on to the
 * win after a pause, with _isEndLevelEnded keeping the report to one.
 */
#include "game/enemies/EndLevelBoss.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/CallbackService.h"
#include "game/core/GameConstants.h"
#include "game/core/ServicesDispatch.h"
#include "game/enemies/BossController.h"
#include "game/enemies/BossEndingRules.h"
#include "game/enemies/BreakBoardController.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/enemies/HPBarVisual.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/IStickmanBody.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/services/SoundVibration.h"

namespace game {

namespace {

// The fully saturated, full-value colour of `hue` in [0, 1).
engine::Color Hue(float hue) {
    // Six sectors of width 1 make up the circle; in each, one channel is full, one is empty and x
    // ramps between them. Hue 0.1 gives h = 0.6, sector 0 and x = 1 - |0.6 - 1| = 0.6, so {1, 0.6,
    // 0}; hue 0.5 gives h = 3 and x = 1, so {0, 1, 1}.
    const float h = hue * 6.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    switch (static_cast<int>(h) % 6) {
    case 0: return {1.0f, x, 0.0f};
    case 1: return {x, 1.0f, 0.0f};
    case 2: return {0.0f, 1.0f, x};
    case 3: return {0.0f, x, 1.0f};
    case 4: return {x, 0.0f, 1.0f};
    default: return {1.0f, 0.0f, x};
    }
}

} // namespace

void EndLevelBoss::Start() {
    if (engine::GameObject* canvas = _bonusStickmanCanvas.Get())
        canvas->SetActive(false);
}

void EndLevelBoss::SetUpData(const StageData& stageData) {
    AbstractEndLevelController::SetUpData(stageData);
    _isBossFight = BossEndingRules::IsBossFight(SaveManager::PlayerProgressData().UnlockedLevel,
                                                GameConstants::LEVELS_PER_BOSS());
    // On board levels the fight position moves along with the boss because StartEndLevel takes its
    // marching target from _fightPos in both variants. Moving only the boss would still send the
    // group to the fight's place.
    if (!_isBossFight) {
        engine::Log::Info("Not boss fight");
        if (engine::GameObject* regular = _regularPos.Get()) {
            const glm::vec3 at = regular->GetTransform().Position();
            if (engine::GameObject* fight = _fightPos.Get())
                fight->GetTransform().SetPosition(at);
            if (engine::GameObject* boss = _boss.Get())
                boss->GetTransform().SetPosition(at);
        }
        SpawnBoard();
        if (BossController* boss = _bossController.Get())
            boss->StandAtPost();
    } else {
        engine::Log::Info("Boss fight");
        for (const engine::Ref<engine::GameObject>& part : {_bonus, _jumpad, _scaleGate})
            if (engine::GameObject* object = part.Get())
                object->SetActive(true);
    }
}

// Places the boards in world space along z from the row's parent: 10 boards at spacing 1.7 stand 0
// to 15.3 units from it. A row that already has boards ends the call, so a repeated SetUpData
// doesn't double it.
void EndLevelBoss::SpawnBoard() {
    engine::GameObject* row = _boardRow.Get();
    if (row == nullptr || _boardPrefab.empty() || !_boards.empty())
        return;
    engine::Resources& resources = GetRuntime().GetResources();
    for (int i = 0; i < spawnAmount; ++i) {
        engine::GameObject* board = resources.Instantiate(_boardPrefab, &row->GetTransform());
        if (board == nullptr)
            return;
        board->GetTransform().SetPosition(row->GetTransform().Position() + glm::vec3(0.0f, 0.0f, i * spacing));
        if (auto* controller = board->GetComponent<BreakBoardController>()) {
            controller->SetValue(BossEndingRules::BoardBreakValue(i), i, spawnAmount);
            // Dividing by the count keeps the hue below 1: ten boards take 0, 0.1 and so on to
            // 0.9, so the last doesn't come round to the first one's red.
            controller->SetColor(Hue(static_cast<float>(i) / static_cast<float>(spawnAmount)));
            _boards.emplace_back(controller);
        }
        board->SetActive(true);
    }
}

// Counted afresh from the group's children at each call, so bodies that die, are switched off or
// leave the group drop out by themselves. A missing group counts as zero, which the coroutines
// treat like a fallen crowd.
int EndLevelBoss::LivingBodies() const {
    engine::GameObject* group = _group.Get();
    if (group == nullptr)
        return 0;
    int n = 0;
    for (engine::Transform* child : group->GetTransform().Children())
        if (auto* body = child->Owner().GetComponent<IStickmanBody>();
            body != nullptr && !body->GetDieStatus() && child->Owner().ActiveSelf())
            ++n;
    return n;
}

void EndLevelBoss::StartEndLevel() {
    if (_isEndLevelStarted)
        return;
    AbstractEndLevelController::StartEndLevel();
    PlaySceneController* session = PlaySceneController::Instance();
    IPlayerCrowd* crowd = session != nullptr ? session->GetCharacterController() : nullptr;
    engine::GameObject* group = crowd != nullptr ? crowd->GetStickmanGroup() : nullptr;
    if (group == nullptr) {
        engine::Log::Error("EndLevelBoss: no crowd to take over");
        return;
    }
    // Has to be set before LivingBodies, which counts this group's children. The count is kept now
    // because March needs the crowd's size at arrival for the board multiplier, when no living
    // body is left to count.
    _group = group;
    group->GetTransform().SetParent(&GetTransform(), true);
    _startBodies = LivingBodies();
    if (engine::GameObject* camera = _endGameCamera.Get())
        camera->SetActive(true);
    if (engine::GameObject* camTarget = _camTarget.Get()) {
        camTarget->GetTransform().SetParent(&group->GetTransform(), false);
        camTarget->GetTransform().SetLocalPosition(
            {0.0f, 0.0f, -(_isBossFight ? FIGHT_CAMERA_BACK : BOARDS_CAMERA_BACK)});
    }
    if (_isBossFight)
        if (engine::GameObject* gate = _scaleGate.Get(); gate != nullptr && _pointScaleGateAt)
            _pointScaleGateAt(*gate, *group);
    engine::GameObject* fight = _fightPos.Get();
    glm::vec3 target = fight != nullptr ? fight->GetTransform().Position() : GetTransform().Position();
    if (_isBossFight) {
        // In a fight the target lies 20 units past the fight position, so the group keeps pressing
        // forward there instead of halting at it.
        target += glm::vec3(0.0f, 0.0f, 20.0f);
        StartCoroutine(Fight());
    }
    StartCoroutine(March(target));
}

engine::Coroutine EndLevelBoss::Fight() {
    // He charges from his post to meet the crowd, stands guard until the first stickman is in
    // his reach, then swings (the attack clip makes the weapon lethal) while stickmen remain;
    // when none is left he falls.
    BossController* boss = _bossController.Get();
    if (boss == nullptr)
        co_return;
    boss->RunToFight();
    // Ends early if the crowd is gone before he is in place, and then StartAttacking is skipped.
    // With no weapon to ask about reach, he attacks as soon as he stops running.
    while (_bossController.Get() != nullptr && LivingBodies() > 0) {
        EnemyBossWeapon* weapon = _weapon.Get();
        if (!boss->IsRunning() && (weapon == nullptr || weapon->HasBodyInReach()))
            break;
        co_await engine::NextFrame();
    }
    // The boss may be destroyed during a wait, so the reference is read again before the plain
    // pointer `boss` is used.
    if (_bossController.Get() == nullptr)
        co_return;
    if (LivingBodies() > 0)
        boss->StartAttacking();
    while (_bossController.Get() != nullptr && LivingBodies() > 0)
        co_await engine::NextFrame();
    if (_bossController.Get() == nullptr)
        co_return;
    boss->Die();
    // A fallen giant shows no bar (it is never lowered, so it would float full over him).
    if (HPBarVisual* bar = _bossHP.Get())
        bar->Owner().SetActive(false);
}

engine::Coroutine EndLevelBoss::March(glm::vec3 target) {
    int steps = 0;
    auto& time = GetRuntime().GetTime();
    // Reaching the target doesn't end the loop: the group is held there until its last living body
    // is gone.
    while (LivingBodies() > 0) {
        engine::GameObject* group = _group.Get();
        if (group == nullptr)
            break;
        engine::Transform& t = group->GetTransform();
        const glm::vec3 here = t.Position();
        const glm::vec3 delta = target - here;
        const float step = speedRun * time.DeltaTime();
        // Snapping to the target within one step prevents overshoot, and also avoids dividing by a
        // zero length once the group stands on it. At speed 6 and a frame of 1/60 s a step is 0.1
        // units.
        t.SetPosition(glm::length(delta) <= step ? target : here + delta / glm::length(delta) * step);
        if (_isBossFight) {
            ++steps;
            SoundVibration::PlayRunStairSound(0.7f + 0.05f * steps);
            SoundVibration::Vibrate(engine::HapticPreset::Selection);
        }
        co_await engine::NextFrame();
    }
    if (_isBossFight) {
        co_await engine::WaitForSeconds(WAIT_BEFORE_WIN_SECONDS);
        WinBoss();
        co_return;
    }
    PlaySceneController* session = PlaySceneController::Instance();
    if (session != nullptr) {
        RewardData& reward = session->GetRewardData();
        reward.IsWin = true;
        reward.StairMultiplier = BossEndingRules::BoardMultiplierFor(_startBodies);
    }
    co_await engine::WaitForSeconds(WAIT_BEFORE_WIN_SECONDS);
    // Checked after the wait, since the win may have been reported in the meantime; the session is
    // fetched again for the same reason.
    if (_isEndLevelEnded)
        co_return;
    _isEndLevelEnded = true;
    // The music gates fall silent before the win screen.
    ServicesDispatch::Execute<CallbackService>(MusicBroadcasts::FINISH_STEP);
    if ((session = PlaySceneController::Instance()) != nullptr)
        session->WinLevel(session->GetRewardData());
}

void EndLevelBoss::WinBoss() {
    if (_isEndLevelEnded)
        return;
    // Set before the report, so a further call, from March or from outside, returns at the guard
    // above.
    _isEndLevelEnded = true;
    if (PlaySceneController* session = PlaySceneController::Instance()) {
        RewardData& reward = session->GetRewardData();
        reward.IsWin = true;
        reward.StairMultiplier = BossEndingRules::BOSS_WIN_MULTIPLIER;
        session->WinLevel(reward);
    }
}

} // namespace game
