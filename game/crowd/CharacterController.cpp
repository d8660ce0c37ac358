/*
 * Runs the player's crowd on top of the base brain: it sets the starting count from the player's
 * upgrades, reacts to level events, and drives movement, sound and the fight. Start sets the
 * count, then SetUp spawns the bodies and registers for the events. Fights move the state from Run
 * to Attack, and the death of the enemy group brings it back through StartGroupMoving. Die stops
 * the run and, after a delay, reports the loss to the session unless the end of the level has been
 * reached. The session, the count and the ranged flag are shared by nearly all of these paths.
 */
#include "game/audio/ThemeMusic.h"
#include "game/services/SoundVibration.h"
#include "game/crowd/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/EnemyGroupTarget.h"
#include "game/crowd/PlaySceneCrowdSession.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/level/RewardData.h"
#include "game/progression/PlayerData.h"

namespace game {

float CharacterController::HorizontalLimitFor(int count) {
    // A count driven below zero by a shrinking gate reads as an empty crowd here.
    const float n = static_cast<float>(std::max(count, 0));
    // The sideways limit shrinks by half the radius of a disc whose area equals the count, so a
    // wide crowd keeps further from the road's edge. An empty crowd gets 5.5, one stickman about
    // 5.22, and 100 stickmen about 2.68.
    return 5.5f - 0.5f * std::sqrt(n / 3.1415927f);
}

ICrowdSession* CharacterController::GetSession() {
    // A session set from outside wins. Otherwise one is created on first use, owned by this
    // controller and returned by later calls.
    if (_session != nullptr)
        return _session;
    if (!_playSceneSession)
        _playSceneSession = std::make_unique<PlaySceneCrowdSession>();
    return _playSceneSession.get();
}

void CharacterController::Awake() {
    _movementController = Owner().GetComponent<CharacterMovementController>();
    _characterEffectController = Owner().GetComponent<CharacterEffectController>();
    // A collider assigned beforehand is kept; the lookup only fills an empty reference.
    if (!_collider)
        _collider = Owner().GetComponent<engine::SphereCollider>();
    _touchInput = GetRuntime().GetSystem<engine::TouchInput>();
    // The crowd's main sphere overlaps its own bodies all the time; those pairs mean nothing.
    if (auto* physics = engine::Physics::World())
        physics->IgnoreLayerCollision(GameConstants::PLAYER_LAYER, GameConstants::PLAYER_MAIN_LAYER, true);
}

void CharacterController::Start() {
    ICrowdSession* session = GetSession();
    PlayerData* playerData = session != nullptr ? session->GetPlayerData() : nullptr;
    _playerData = playerData;
    // Upgrade level 0 gives one stickman and level 4 gives five. This has to come before SetUp,
    // which spawns bodies for the count it finds.
    _numberOfStickman = playerData != nullptr ? playerData->GetUnitUpgradeLevel() + 1 : 1;
    if (playerData != nullptr)
        playerData->OnUnitUpgradeChanged.Add(Callback<int>(this, &CharacterController::UpgradeStickmanUnit));
    else
        engine::Log::Warning(
            "CharacterController: no player data in the session; the crowd starts with one stickman");
    if (auto* effects = _characterEffectController.Get())
        effects->SetUp(playerData);
    SetUp(_numberOfStickman);
    // Raised by hand, because SetUp updates the count by zero and UpdateStickmanNumber raises this
    // event only for a gain.
    OnSpawnNewStickman.Invoke();
}

void CharacterController::SetUp(int initialStickman) {
    // The base calls the virtual UpdateStickmanNumber, so the override here also sets the sideways
    // limit. The events are registered afterwards, when the crowd is complete.
    AbstractStickmansBrain::SetUp(initialStickman);
    RegisterEventToMainGame(true);
}

void CharacterController::OnDestroy() {
    RegisterEventToMainGame(false);
    // Removal works with a freshly built callback, so the object and method named here must match
    // those added in Start.
    if (auto* playerData = _playerData.Get())
        playerData->OnUnitUpgradeChanged.RemoveLast(
            Callback<int>(this, &CharacterController::UpgradeStickmanUnit));
}

void CharacterController::RegisterEventToMainGame(bool isRegistering) {
    auto& bus = GameEventsManager::Instance();
    if (isRegistering) {
        // A second SetUp must not register again, or each level event would run its handler twice.
        if (_registered)
            return;
        _startGroupMovingEvent =
            GameEventsManager::GamePlayCallback(this, &CharacterController::OnStartGroupMovingEvent);
        _stopGroupMovingEvent =
            GameEventsManager::GamePlayCallback(this, &CharacterController::OnStopGroupMovingEvent);
        _stopControllingStickmanEvent =
            GameEventsManager::GamePlayCallback(this, &CharacterController::OnStopControllingStickmanEvent);
        bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted, _startGroupMovingEvent);
        bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelLose, _stopGroupMovingEvent);
        bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, _stopGroupMovingEvent);
        bus.RegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, _stopGroupMovingEvent);
        // Registered after the stop, so reaching the end first stops the run, then frees the bodies.
        bus.RegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, _stopControllingStickmanEvent);
        _registered = true;
    } else {
        // Makes the call from OnDestroy harmless when Start never ran or the events were already
        // dropped.
        if (!_registered)
            return;
        bus.UnRegisterGamePlayEvent(GamePlayEvents::OnLevelStarted, _startGroupMovingEvent);
        bus.UnRegisterGamePlayEvent(GamePlayEvents::OnLevelLose, _stopGroupMovingEvent);
        bus.UnRegisterGamePlayEvent(GamePlayEvents::OnLevelWin, _stopGroupMovingEvent);
        bus.UnRegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, _stopGroupMovingEvent);
        bus.UnRegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, _stopControllingStickmanEvent);
        _registered = false;
    }
}

void CharacterController::OnStartGroupMovingEvent(const std::any& /*data*/) {
    StartGroupMoving();
}
void CharacterController::OnStopGroupMovingEvent(const std::any& /*data*/) {
    StopGroupMoving();
}
void CharacterController::OnStopControllingStickmanEvent(const std::any& /*data*/) {
    StopControllingStickman();
}

void CharacterController::Update() {
    // A development aid: phones have no A key.
    if (_touchInput != nullptr && _touchInput->GetKeyDown(engine::InputKey::A))
        UpdateStickmanNumber(addingStickman, true);
}

void CharacterController::UpgradeStickmanUnit(int /*addingNumber*/) {
    // One upgrade adds one stickman, whatever number the event carries.
    UpdateStickmanNumber(1, true);
}

void CharacterController::UpdateStickmanNumber(int addingNumber, bool isChangingVisual) {
    AbstractStickmansBrain::UpdateStickmanNumber(addingNumber, isChangingVisual);
    // The limit depends on the count, so it is set again after the base has changed it.
    SetColliderSize();
    // Losses and the zero update from SetUp stay silent: no events, sound or vibration.
    if (addingNumber > 0) {
        engine::GameObject* visual = GetGroupPositionObject();
        const glm::vec3 at =
            visual != nullptr ? visual->GetTransform().Position() : Owner().GetTransform().Position();
        OnMultiplyStickmans.Invoke(addingNumber, at);
        OnSpawnNewStickman.Invoke();
        SoundVibration::PlayGateGrowSound();
        SoundVibration::Vibrate(engine::HapticPreset::Selection);
    }
}

void CharacterController::RemoveSingleStickman(engine::GameObject* stickman) {
    AbstractStickmansBrain::RemoveSingleStickman(stickman);
    // A smaller crowd may run closer to the edge, so each death widens the sideways limit.
    SetColliderSize();
}

void CharacterController::SetCharacterBusy() {
    // The flag is raised at once, while the timer calls ResetReady only after
    // _waitTimeBeforeInteraction seconds.
    _isBusy = true;
    StartCoroutine(BusyTimer());
}

engine::Coroutine CharacterController::BusyTimer() {
    co_await engine::WaitForSeconds(_waitTimeBeforeInteraction);
    ResetReady();
}

// Serves the level start, the end of a fight and the return from ranged mode alike, so it sets
// everything the run needs instead of relying on what the last state left behind.
void CharacterController::StartGroupMoving() {
    AbstractStickmansBrain::StartGroupMoving();
    // Undoes a scale gate.
    engine::Tweens::DOScale(Owner().GetTransform(), 1.0f, 1.0f);
    if (auto* label = _countStickman.Get())
        label->SetActive(true);
    auto* movement = _movementController.Get();
    if (movement != nullptr)
        movement->StartMoveForward();
    if (auto* visual = GetGroupVisual())
        visual->SetGroupMoving();
    // Brings the camera back from the fight position that Attack asked for.
    if (movement != nullptr)
        movement->MoveCameraToFightPos(false);
    SetColliderSize();
    SoundVibration::PlayRunLoopSound(true);
    if (auto* theme = Owner().GetComponent<ThemeMusic>())
        theme->Play();
}

// Leaves _currentState as it is: after a win or at the end of the level the brain still reports
// the state it had.
void CharacterController::StopGroupMoving() {
    if (auto* movement = _movementController.Get())
        movement->StopMoveForward();
    SoundVibration::PlayRunLoopSound(false);
}

void CharacterController::StopControllingStickman() {
    if (auto* visual = GetGroupVisual())
        visual->StopControllingGroup();
    if (auto* indicator = GetIndicator())
        indicator->Owner().SetActive(false);
}

void CharacterController::Attack(AbstractStickmansBrain* targetGroup) {
    AbstractStickmansBrain::Attack(targetGroup);
    // The method subscribed is virtual, so although it is named through the base class, the
    // enemy's death runs this class's StartGroupMoving with its movement, camera and sound.
    // Without a target, as in ranged mode, there is no death to wait for, and movement and camera
    // are left alone.
    if (targetGroup != nullptr) {
        // The crowd runs on as soon as the enemy group is wiped out.
        targetGroup->OnGroupDie.Add(Callback<>(static_cast<AbstractStickmansBrain*>(this),
                                               &AbstractStickmansBrain::StartGroupMoving));
        if (auto* movement = _movementController.Get()) {
            movement->MoveGroupToEnemyTarget(&targetGroup->Owner());
            movement->MoveCameraToFightPos(true);
        }
    }
    // The ranged flag is read here, so callers that change it have to do so before calling Attack.
    if (auto* visual = GetGroupVisual())
        visual->SetGroupAttack(targetGroup, GameConstants::ENEMYLAYER, _isRange, 0, _timePerAttack);
}

void CharacterController::AttackEnemyGroup(engine::GameObject& enemy) {
    // The crowd's fight speaks to brains; an enemy group on the road gets a stand-in brain on
    // its root, which the crowd aims at and whose death lets the crowd run on.
    auto* target = enemy.GetComponent<EnemyGroupTarget>();
    if (target == nullptr)
        target = enemy.AddComponent<EnemyGroupTarget>();
    Attack(target);
}

void CharacterController::EnemyGroupDied(engine::GameObject& enemy) {
    if (auto* target = enemy.GetComponent<EnemyGroupTarget>())
        target->Die();
}

void CharacterController::AddGroupDieListener(std::function<void()> listener) {
    OnGroupDie.Add(Callback<>(std::move(listener)));
}

void CharacterController::Die() {
    // The base calls Die on every count change that ends at zero or below. Without this test a
    // later change would raise OnGroupDie again and start a second loss countdown.
    if (_currentState == BrainState::Died)
        return;
    AbstractStickmansBrain::Die();
    if (auto* movement = _movementController.Get())
        movement->StopMoveForward();
    SoundVibration::PlayRunLoopSound(false);
    // The crowd's object stays active for now; the coroutine switches it off as its last step.
    StartCoroutine(LoseAfterDeath());
}

engine::Coroutine CharacterController::LoseAfterDeath() {
    co_await engine::WaitForSeconds(LOSE_DELAY_SECONDS);
    // Looked up after the wait, so a crowd that reaches the end of the level during the delay is
    // not reported as lost.
    ICrowdSession* session = GetSession();
    // At the boss the ending may already own the result: then it decides, not the crowd.
    if (session != nullptr && !session->GetIfReachedEndLevel()) {
        // Written before LoseLevel, so whatever that call sets off already finds the result marked
        // as a loss.
        if (RewardData* reward = session->GetRewardData())
            reward->IsWin = false;
        session->LoseLevel();
    }
    Owner().SetActive(false);
}

void CharacterController::Celebrrate() {
    AbstractStickmansBrain::Celebrrate();
}

void CharacterController::SlowDownGroupWhenHitBox() {
    if (auto* movement = _movementController.Get())
        movement->ChangeGroupSpeed(5.0f);
    // Clearing the flag also cuts short a volley still being fired, because ArrowVolley::Fire
    // tests it after each shot.
    _isRange = false;
    if (auto* visual = GetGroupVisual())
        visual->SetGroupStickmanType(false);
}

// Restarts the forward run only; the ranged flag cleared by SlowDownGroupWhenHitBox stays off.
void CharacterController::ReleaseGroupAfterBreakBox() {
    if (auto* movement = _movementController.Get())
        movement->StartMoveForward();
}

void CharacterController::SetStickmanToRange() {
    // Has to be set before Attack, which hands the flag to the visual, and before any volley
    // starts, since Fire stops after one arrow when the brain is not ranged.
    _isRange = true;
    SoundVibration::PlayChangeToArrowSound();
    if (auto* visual = GetGroupVisual())
        visual->SetGroupStickmanType(true);
    // No target means the crowd shoots straight ahead and keeps its present movement.
    Attack(nullptr);
}

void CharacterController::SetStickmanToNormal() {
    _isRange = false;
    if (auto* visual = GetGroupVisual())
        visual->SetGroupStickmanType(false);
    // Moves the state from Attack back to Run and tells the visual to show the bodies running.
    StartGroupMoving();
}

// Sets how far the crowd may move sideways for its present count; the sphere's own radius is not
// changed here.
void CharacterController::SetColliderSize() {
    if (auto* movement = _movementController.Get())
        movement->SetHorizontalMoveLimit(HorizontalLimitFor(_numberOfStickman));
}

float CharacterController::GetColliderSize() const {
    auto* collider = _collider.Get();
    // Without a collider the size reads as zero.
    return collider != nullptr ? collider->Radius() : 0.0f;
}

CharacterMovementController* CharacterController::GetMovementController() const {
    return _movementController.Get();
}

CharacterEffectController* CharacterController::GetCharacterEffectController() const {
    return _characterEffectController.Get();
}

float CharacterController::GetForwardPosition() const {
    return Owner().GetTransform().Position().z;
}

} // namespace game
