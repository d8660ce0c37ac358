/*
 * Runs one stickman's life from joining a brain to returning to the pool. SetUpStickman ties the
 * body to its brain, and forces, animations, jumps and hazards then act on it. The ways to die
 * meet in DoDieAnimation, which leads to ReportDeath, at once for a fall or after a punch tween on
 * the road; that tells the brain, resets the body and gives it back. `_isDead` shuts the body off
 * from play, while `_deathStarted` lets the death sequence run once per life. Tween callbacks go
 * through a Ref, since the body may be gone when they fire.
 */
#include "game/services/SoundVibration.h"
#include "game/crowd/SingleStickmanController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/MathUtils.h"
#include "game/crowd/StickmanColorBlock.h"
#include "game/crowd/StickmanMeshAnimator.h"

namespace game {

void SingleStickmanController::Awake() {
    _rigidBody = Owner().GetComponent<engine::Rigidbody>();
    if (_meshAnimator == nullptr)
        _meshAnimator = Owner().GetComponentInChildren<StickmanMeshAnimator>(true);
    if (!_meshRenderer)
        _meshRenderer = Owner().GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::MeshRenderer* SingleStickmanController::GetMeshRenderer() const {
    return _meshRenderer.Get();
}

AbstractStickmansBrain* SingleStickmanController::GetBrain() const {
    return _stickmanBrain.Get();
}

void SingleStickmanController::SetUpStickman(AbstractStickmansBrain* brain) {
    // The lookups of Awake are repeated for links that are still null, so setup does not depend on
    // Awake having filled them.
    if (_rigidBody == nullptr)
        _rigidBody = Owner().GetComponent<engine::Rigidbody>();
    if (_meshAnimator == nullptr)
        _meshAnimator = Owner().GetComponentInChildren<StickmanMeshAnimator>(true);
    _stickmanBrain = brain;
    // AttackByBoss and MoveToStair make the body kinematic and ResetStickman does not undo that,
    // so a reused body becomes dynamic again here.
    if (_rigidBody != nullptr)
        _rigidBody->SetKinematic(false);
    // The colour comes from a parent, so the body must already be placed under its crowd when this
    // is called.
    if (auto* effects = Owner().GetComponentInParent<CharacterEffectController>())
        ChangeSingleStickmanColor(effects->GetCurrentPropertyBlock());
}

void SingleStickmanController::ChangeSingleStickmanColor(const StickmanColorBlock& block) {
    if (auto* renderer = _meshRenderer.Get())
        block.ApplyTo(*renderer);
}

void SingleStickmanController::AddForceToTarget(const glm::vec3& force) {
    if (_isDead || _rigidBody == nullptr)
        return;
    _rigidBody->AddForce(force, engine::ForceMode::Acceleration);
}

void SingleStickmanController::PlayAnimation(AnimationList name) {
    if (_meshAnimator != nullptr)
        _meshAnimator->SetAnimation(name, 0);
}

void SingleStickmanController::SetStickmanRun(bool isRange) {
    _stickmanState = StickmanState::running;
    PlayAnimation(isRange ? AnimationList::RunningBow : AnimationList::Running);
}

void SingleStickmanController::SetStickmanAttack() {
    // Repeated calls keep the running animation instead of drawing punch or kick again.
    // SetStickmanRun changes the state, so the next attack draws anew.
    if (_stickmanState == StickmanState::attacking)
        return;
    _stickmanState = StickmanState::attacking;
    const bool punch = GetRuntime().GetRandom().Value() < 0.5f;
    PlayAnimation(punch ? AnimationList::AttackPunch : AnimationList::AttackKick);
}

void SingleStickmanController::SetStickmanIdle(bool isRange) {
    PlayAnimation(isRange ? AnimationList::IdleBow : AnimationList::Idle);
}

void SingleStickmanController::SetStickmanDie(bool isGrounded) {
    if (_isDead)
        return;
    _isDead = true;
    DoDieAnimation(isGrounded);
}

// The brain is told before DeactiveStickman, because the reset there clears the death flags and
// the body may leave for the pool.
void SingleStickmanController::ReportDeath() {
    if (auto* brain = _stickmanBrain.Get())
        brain->RemoveSingleStickman(&Owner());
    DeactiveStickman();
}

void SingleStickmanController::DoDieAnimation(bool isGrounded) {
    // `_isDead` cannot serve as the guard, because callers such as SetStickmanDie set it just
    // before they come here.
    if (_deathStarted)
        return;
    _deathStarted = true;
    if (_rigidBody != nullptr)
        _rigidBody->SetFollowsGroupPull(false); // the dying let go of the crowd
    if (!isGrounded) {
        ReportDeath();
        return;
    }
    SoundVibration::PlayUnitDieSound();
    SoundVibration::Vibrate(engine::HapticPreset::LightImpact);
    engine::Runtime& rt = GetRuntime();
    const glm::vec3 at = GetTransform().Position();
    if (!_dieEffect.empty()) {
        if (auto* effect = rt.Pool().Spawn(_dieEffect, at + glm::vec3(0.0f, DIE_EFFECT_HEIGHT, 0.0f),
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr)) {
            // A pooled effect is awake already: its burst is replayed on every spawn.
            for (auto* particles : effect->GetComponentsInChildren<engine::ParticleSystem>())
                particles->Play();
            rt.Pool().Despawn(effect, DIE_EFFECT_SECONDS);
        }
    }
    // The handle is of this spawn: a body put back to the pool (and maybe spawned again)
    // meanwhile reads null, so an earlier life's death never reports for the next.
    engine::Ref<SingleStickmanController> self(this);
    // The brain hears of the death only when this punch ends. Jump and Fall kill the tweens of
    // this transform, so their early exits for a dead body also keep the punch from being cut
    // short.
    engine::Tweens::DOPunchScale(GetTransform(), glm::vec3(0.25f), DIE_PUNCH_SECONDS, 0, 0.0f)
        .OnComplete([self] {
            if (auto* body = self.Get())
                body->ReportDeath();
        });
}

void SingleStickmanController::DeactiveStickman() {
    // Resetting first clears the flags that OnDespawned tests, so the body is not reset a second
    // time on its way into the pool.
    ResetStickman();
    engine::ObjectPool& pool = GetRuntime().Pool();
    if (pool.IsPooled(&Owner()))
        pool.Despawn(&Owner());
    else
        Owner().SetActive(false);
}

void SingleStickmanController::OnDespawned() {
    // Whoever put the body back (its death, a cleared group, the end of the level), it
    // comes out of the pool clean.
    if (_deathStarted || _isDead || _isJumping)
        ResetStickman();
}

void SingleStickmanController::ResetStickman() {
    // Tweens go first, or one still running could write over the rotation and scale restored
    // below.
    engine::Tweens::Kill(&GetTransform());
    _isImpactEnable = false;
    _isLethal = true;
    _isDead = false;
    _isJumping = false;
    _deathStarted = false;
    if (_rigidBody != nullptr)
        _rigidBody->SetFollowsGroupPull(true);
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetStickmanColliderOnOff(true);
}

void SingleStickmanController::SetStickmanColliderOnOff(bool isOn) {
    if (_stickmanCollider == nullptr)
        _stickmanCollider = Owner().GetComponentInChildren<engine::Collider>(true);
    if (_stickmanCollider != nullptr)
        _stickmanCollider->SetEnabled(isOn);
}

// ResetStickman switches impacts off again, so this has to be called anew for each life.
void SingleStickmanController::SetAllowForImpactEnable(int layer) {
    _isImpactEnable = true;
    _impactLayer = layer;
}

void SingleStickmanController::Jump(float force) {
    if (_isDead)
        return;
    // While this is set CheckIfGrounded answers true, so Fall leaves a body in the air alone.
    _isJumping = true;
    engine::Tweens::Kill(&GetTransform());
    engine::Ref<SingleStickmanController> self(this);
    engine::Tweens::DOLocalJump(GetTransform(), GetTransform().LocalPosition(), force, 1, 1.0f)
        .OnComplete([self] {
            if (auto* body = self.Get())
                body->_isJumping = false;
        });
}

bool SingleStickmanController::CheckIfGrounded() const {
    // True here means "must not fall" rather than "touches the road".
    if (_isDead || _isJumping)
        return true;
    engine::RaycastHit hit;
    // The ray starts 1 unit above the body and is 5 long, so it reaches 4 below: a body at height
    // 0 finds ground down to -4.
    return engine::Physics::Raycast(GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f),
                                    {0.0f, -1.0f, 0.0f}, 5.0f, 1u << GameConstants::GROUND_LAYER, hit);
}

void SingleStickmanController::Fall() {
    if (CheckIfGrounded())
        return;
    // Off the group: it drops where it is while the group runs on.
    GetTransform().SetParent(nullptr, true);
    engine::Tweens::Kill(&GetTransform());
    engine::Ref<SingleStickmanController> self(this);
    engine::Tweens::DOMove(GetTransform(), GetTransform().Position() - glm::vec3(0.0f, FALL_DEPTH, 0.0f),
                           FALL_SECONDS)
        .OnComplete([self] {
            auto* body = self.Get();
            // The body still counts as alive during the drop, so a hazard may kill it first; that
            // death then does the reporting.
            if (body == nullptr || body->_isDead)
                return;
            body->_isDead = true;
            body->DoDieAnimation(false);
        });
}

void SingleStickmanController::AttackByBoss() {
    if (_isDead)
        return;
    // Marked dead at once, so nothing else can kill the body in flight, but `_deathStarted` stays
    // false until DoDieAnimation runs on landing.
    _isDead = true;
    SetStickmanColliderOnOff(false);
    engine::Random& random = GetRuntime().GetRandom();
    // About nine bodies in ten die where they stand; the rest are thrown.
    if (random.Value() >= 0.1f) {
        DoDieAnimation(true);
        return;
    }
    // Flung back over the crowd before the death punch.
    if (_rigidBody != nullptr)
        _rigidBody->SetKinematic(true);
    PlayAnimation(AnimationList::BossHit);
    engine::Transform& t = GetTransform();
    const glm::vec3 landing = t.Position() - t.Forward() * 5.5f + MathUtils::GetRandomCirclePos(2.0f, random);
    const float power = random.Range(3.0f, 5.0f);
    // Higher and longer throws take more time: power 4 over 6 units gives (4 + 6) / 10 = 1 second.
    // With the landing 3.5 to 7.5 units away, the range is 0.65 to 1.25 seconds.
    const float duration = (power + glm::length(landing - t.Position())) / 10.0f;
    engine::Ref<SingleStickmanController> self(this);
    engine::Tweens::DOJump(t, landing, power, 1, duration).OnComplete([self] {
        if (auto* body = self.Get())
            body->DoDieAnimation(true);
    });
    // Tilts the animator's transform rather than the one that jumps, and ends at 80% of the
    // flight, before the landing.
    if (_meshAnimator != nullptr)
        engine::Tweens::DOLocalRotate(_meshAnimator->GetTransform(), {-85.0f, 0.0f, 0.0f}, 0.8f * duration);
}

void SingleStickmanController::MoveToStair() {
    SetStickmanRun(false);
    if (_rigidBody != nullptr)
        _rigidBody->SetKinematic(true);
}

// Trades bodies one for one: a lethal body kills the one it touches and dies with it, so it takes
// at most one along. If the other body receives the same contact too, the dead checks make that
// second call do nothing.
void SingleStickmanController::OnCollisionEnter(const engine::Collision& collision) {
    if (!_isImpactEnable)
        return;
    AbstractStickmansBrain* brain = _stickmanBrain.Get();
    if (brain == nullptr || brain->GetBrainState() != BrainState::Attack)
        return;
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr || other->Layer() != _impactLayer)
        return;
    auto* otherBody = other->GetComponent<SingleStickmanController>();
    if (otherBody == nullptr || otherBody->_isDead || _isDead)
        return;
    // With lethality removed, only this body dies in this call.
    if (_isLethal) {
        // Set before DoDieAnimation, which does not set it itself, so the other body ignores
        // forces and contacts during its punch.
        otherBody->_isDead = true;
        otherBody->DoDieAnimation(true);
    }
    _isDead = true;
    DoDieAnimation(true);
}

} // namespace game
