#pragma once
// One stickman body of a group: takes pushes, plays its animation, jumps, falls off the road,
// dies (each death reported to its brain exactly once) and goes back to the object pool.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/IPoolable.h"
#include "game/crowd/StickmanAnimationLibrary.h"
#include "game/crowd/StickmanState.h"
#include "game/level/IStickmanBody.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace engine

namespace game {

class AbstractStickmansBrain;
class StickmanMeshAnimator;
struct StickmanColorBlock;

/// Every hazard kills through this component. Once dead the body ignores forces, contacts,
/// jumps and further deaths; a death on the road plays a short punch and then reports to the
/// brain, a fall reports at once. A pooled body comes back reset.
class SingleStickmanController : public engine::Component, public engine::IPoolable, public IStickmanBody {
public:
    // --- Template values ----------------------------------------------------------------
    /// Pool template spawned where a body dies on the road (empty: none).
    std::string _dieEffect;
    /// The body's own renderer (a part of it, so the link follows the body through the pool).
    engine::LifelongRef<engine::MeshRenderer> _meshRenderer;

    /// World units above the body where the die effect appears, and its seconds of life.
    static constexpr float DIE_EFFECT_HEIGHT = 1.3f;
    static constexpr float DIE_EFFECT_SECONDS = 1.5f;
    /// The death punch: scale (0.25, 0.25, 0.25) over this many seconds.
    static constexpr float DIE_PUNCH_SECONDS = 0.085f;
    /// A fall drops the body this far over FALL_SECONDS before it dies.
    static constexpr float FALL_DEPTH = 4.0f;
    static constexpr float FALL_SECONDS = 0.4f;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDespawned() override;

    /// Joins `brain`'s group: dynamic body, the brain told of its death later; a body under the
    /// player's crowd takes the crowd's colour (enemy bodies keep their template's).
    void SetUpStickman(AbstractStickmansBrain* brain);
    /// Gives the body's renderer the crowd's colour set.
    void ChangeSingleStickmanColor(const StickmanColorBlock& block);
    /// Adds `force` as an acceleration (mass ignored) unless dead.
    void AddForceToTarget(const glm::vec3& force);
    void SetStickmanRun(bool isRange) override;
    void SetStickmanAttack();
    void SetStickmanIdle(bool isRange);
    /// Kills the body unless it is dead already. Obstacles, boxes, boards and arrows call it.
    void SetStickmanDie(bool isGrounded) override;
    /// A death on the road (`isGrounded`: effect, punch, then the brain is told) or a fall (the
    /// brain is told at once). Runs once per life, whoever calls it.
    void DoDieAnimation(bool isGrounded);
    /// Reset, then back to the pool.
    void DeactiveStickman();
    void ResetStickman();
    void SetStickmanColliderOnOff(bool isOn);
    /// From now on the body kills what it touches on `layer` while its brain attacks.
    void SetAllowForImpactEnable(int layer);
    /// The body still dies on contact but no longer kills.
    void RemoveStickmanDamage() { _isLethal = false; }
    void Jump() { Jump(5.0f); }
    void Jump(float force) override;
    /// Drops off the road and dies, unless the body stands on the road or is jumping.
    void Fall() override;
    /// Dead, jumping, or road (layer GROUND_LAYER) within 5 units below.
    bool CheckIfGrounded() const override;
    void AttackByBoss() override;
    void MoveToStair() override;
    void StopAtChest() override { SetStickmanIdle(false); }

    bool GetDieStatus() const override { return _isDead; }
    bool GetIsJumping() const override { return _isJumping; }
    bool GetIsImpactEnable() const { return _isImpactEnable; }
    bool GetIsLethal() const { return _isLethal; }
    StickmanState GetStickmanState() const { return _stickmanState; }
    engine::MeshRenderer* GetMeshRenderer() const;
    engine::Rigidbody* GetRigidbody() const { return _rigidBody; }
    AbstractStickmansBrain* GetBrain() const;

private:
    void PlayAnimation(AnimationList name);
    void ReportDeath();

    StickmanState _stickmanState = StickmanState::idle;
    engine::Ref<AbstractStickmansBrain> _stickmanBrain;
    engine::Rigidbody* _rigidBody = nullptr; // on this object: lives as long as it
    engine::Collider* _stickmanCollider = nullptr;
    StickmanMeshAnimator* _meshAnimator = nullptr;
    bool _isDead = false;
    bool _isJumping = false;
    bool _isImpactEnable = false;
    int _impactLayer = 0;
    bool _isLethal = true;
    // Set when this spawn's death started; a second death path of the same spawn is ignored.
    bool _deathStarted = false;
};

} // namespace game
