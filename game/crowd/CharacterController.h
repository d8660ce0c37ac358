#pragma once
// The brain of the player's crowd: its logical size, its state, and its answers to the level's
// lifecycle and to everything on the road that grows, shrinks, slows, arms or stops it.

#include <any>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "game/core/GameEventsManager.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ICrowdSession.h"
#include "game/level/IPlayerCrowd.h"

namespace engine {
class GameObject;
class SphereCollider;
class TouchInput;
} // namespace engine

namespace game {

class CharacterEffectController;
class CharacterMovementController;
class PlayerData;

/// One per level, on the crowd root next to the movement controller and the path follower.
/// Track objects reach it through the play scene. The count is the truth; the group visual
/// holds one body per stickman (see AbstractStickmansBrain).
class CharacterController : public AbstractStickmansBrain, public IPlayerCrowd {
public:
    // --- Template values ----------------------------------------------------------------
    /// Seconds between arrow volleys in ranged mode.
    float _timePerAttack = 1.0f;
    /// Stickmen added by the development key A.
    int addingStickman = 10;
    /// Seconds gates ignore the crowd after one of them acted.
    float _waitTimeBeforeInteraction = 0.25f;
    /// The crowd's main body (layer PLAYER_MAIN_LAYER, tag PLAYER_TAG); its radius is fixed.
    engine::Ref<engine::SphereCollider> _collider;
    /// The count label's object; shown when the crowd starts running.
    engine::Ref<engine::GameObject> _countStickman;

    /// Seconds between the crowd's death and the lost level.
    static constexpr float LOSE_DELAY_SECONDS = 0.5f;

    /// The sideways steering limit for a crowd of `count` before clamping:
    /// 5.5 - 0.5 x sqrt(count / pi); a bigger crowd may steer less far so it stays on the road.
    static float HorizontalLimitFor(int count);

    /// The session the crowd runs in; by default the play scene. Not owned: a test's session
    /// must outlive the crowd.
    void SetSession(ICrowdSession* session) { _session = session; }
    ICrowdSession* GetSession();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Brain --------------------------------------------------------------------------
    void SetUp(int initialStickman) override;
    void UpdateStickmanNumber(int addingNumber, bool isChangingVisual) override;
    void RemoveSingleStickman(engine::GameObject* stickman) override;
    void StartGroupMoving() override;
    void Attack(AbstractStickmansBrain* targetGroup) override;
    void Die() override;
    void Celebrrate() override;

    // --- Crowd --------------------------------------------------------------------------
    void RegisterEventToMainGame(bool isRegistering);
    /// One more stickman per upgrade bought while the level is on screen, whatever the argument.
    void UpgradeStickmanUnit(int addingNumber);
    /// Gates ignore the crowd for the next `_waitTimeBeforeInteraction` seconds.
    void SetCharacterBusy() override;
    void StopGroupMoving();
    void StopControllingStickman();
    void SlowDownGroupWhenHitBox() override;
    void ReleaseGroupAfterBreakBox() override;
    void SetStickmanToRange() override;
    void SetStickmanToNormal() override;
    /// Hands the steering limit for the current count to the movement controller.
    void SetColliderSize();

    bool GetIsBusyStatus() const override { return _isBusy; }
    engine::GameObject* GetStickmanGroup() const override { return GetGroupPositionObject(); }
    float GetColliderSize() const;
    CharacterMovementController* GetMovementController() const;
    CharacterEffectController* GetCharacterEffectController() const;

    // --- IPlayerCrowd -------------------------------------------------------------------
    int GetNumberOfStickman() const override { return AbstractStickmansBrain::GetNumberOfStickman(); }
    float GetForwardPosition() const override;
    engine::GameObject* GetCrowdRoot() override { return &Owner(); }
    glm::vec3 GetAttackPosition() const override { return GetGroupPosForAttack(); }
    void AttackEnemyGroup(engine::GameObject& enemy) override;
    void EnemyGroupDied(engine::GameObject& enemy) override;
    void AddGroupDieListener(std::function<void()> listener) override;

    /// Raised when the crowd grows: (stickmen added, world position of the group visual).
    CallbackList<int, glm::vec3> OnMultiplyStickmans;
    /// Raised after the first set-up and after every growth.
    CallbackList<> OnSpawnNewStickman;

private:
    void ResetReady() { _isBusy = false; }
    engine::Coroutine BusyTimer();
    engine::Coroutine LoseAfterDeath();
    void OnStartGroupMovingEvent(const std::any& data);
    void OnStopGroupMovingEvent(const std::any& data);
    void OnStopControllingStickmanEvent(const std::any& data);

    engine::Ref<CharacterMovementController> _movementController;
    engine::Ref<CharacterEffectController> _characterEffectController;
    engine::Ref<PlayerData> _playerData;
    ICrowdSession* _session = nullptr;
    std::unique_ptr<ICrowdSession> _playSceneSession;
    engine::TouchInput* _touchInput = nullptr; // a runtime system: lives as long as the runtime
    bool _isBusy = false;
    bool _registered = false;
    GameEventsManager::GamePlayCallback _startGroupMovingEvent;
    GameEventsManager::GamePlayCallback _stopGroupMovingEvent;
    GameEventsManager::GamePlayCallback _stopControllingStickmanEvent;
};

} // namespace game
