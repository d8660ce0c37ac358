/*
 * Takes the boss through idle, charge, fight and death by playing animator states and moving his
 * figure with a tween. Start wires the attack clip's callbacks to the weapon, so the animation
 * sets the timing of each swing. Body hits count only while _isFighting is set, and _isDead, once
 * set, blocks charging, attacking, hits and a second death.
 */
#include "game/enemies/BossController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/level/IStickmanBody.h"

namespace game {

void BossController::Start() {
    // The attack clip drives the weapon: lethal while the blade comes down, dust where it lands.
    IBossAnimator* animator = _animator.Get();
    if (animator == nullptr)
        return;
    // The callbacks keep this copy of the reference, so a _weapon assigned after Start does not
    // reach them.
    engine::Ref<EnemyBossWeapon> weapon = _weapon;
    engine::Ref<BossController> self(this);
    animator->onSwingStart = [weapon, self] {
        if (EnemyBossWeapon* w = weapon.Get(); w != nullptr && self.Get() != nullptr && !self->IsDead())
            w->SetWeaponLethal();
    };
    animator->onSwingImpact = [weapon] {
        if (EnemyBossWeapon* w = weapon.Get())
            w->PlayHitEffect();
    };
    animator->onSwingEnd = [weapon] {
        if (EnemyBossWeapon* w = weapon.Get())
            w->SetWeaponNonLethal();
    };
    Play(BossState::Idle);
}

void BossController::Play(BossState state) {
    if (IBossAnimator* animator = _animator.Get())
        animator->Play(state);
}

void BossController::StandAtPost() {
    // The charge has to stop first, or its next step would move the figure off the post again.
    _run.Kill(false);
    if (engine::GameObject* model = _bossModel.Get())
        model->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    Play(BossState::Idle);
}

void BossController::RunToFight() {
    engine::GameObject* model = _bossModel.Get();
    if (model == nullptr || _isDead)
        return;
    engine::Transform& t = model->GetTransform();
    // The fight spot is the local origin, so the length of the offset is the distance to run: 12
    // units at a speed of 6 make a tween of 2 seconds.
    const float distance = glm::length(t.LocalPosition());
    if (distance < 1e-3f || _runSpeed <= 0.0f)
        return;
    Play(BossState::Run);
    // A steady charge: a giant does not ease in, he lumbers at one pace.
    auto charge = std::make_shared<engine::ValueTween<glm::vec3>>(
        [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& at) { t.SetLocalPosition(at); }, glm::vec3(0.0f),
        distance / _runSpeed);
    charge->SetTarget(static_cast<const void*>(&t));
    // The tween's getter and setter hold a plain reference to the model's transform, so its life
    // is tied to the model.
    charge->SetLifetimeAnchor(model);
    _run = engine::TweenManager::Of(GetRuntime()).Add(charge);
    engine::Ref<BossController> self(this);
    // StartAttacking may be called before the charge ends; the check keeps this late Idle from
    // replacing the attack or the death pose.
    _run.SetEase(engine::Ease::Linear).OnComplete([self] {
        if (BossController* boss = self.Get(); boss != nullptr && !boss->_isFighting && !boss->_isDead)
            boss->Play(BossState::Idle);
    });
}

bool BossController::IsRunning() const {
    return _run.IsActive();
}

void BossController::StartAttacking() {
    if (_isDead)
        return;
    _isFighting = true;
    Play(BossState::Attack);
}

void BossController::Die() {
    if (_isDead)
        return;
    _isDead = true;
    _isFighting = false;
    _run.Kill(false);
    // Disarmed here as well, so that a death in mid-swing does not depend on the clip still
    // reaching its end callback.
    if (EnemyBossWeapon* weapon = _weapon.Get())
        weapon->SetWeaponNonLethal();
    Play(BossState::Die);
}

void BossController::OnTriggerEnter(engine::Collider& other) {
    if (!_isFighting || _isDead)
        return;
    engine::GameObject& object = other.Owner();
    if (object.Layer() != GameConstants::PLAYER_LAYER)
        return;
    auto* body = object.GetComponent<IStickmanBody>();
    if (body == nullptr || body->GetDieStatus())
        return;
    // A stickman reached him: he flinches once the swing in hand is over.
    ++_hitsTaken;
    Play(BossState::Hit);
}

} // namespace game
