/*
 * Runs one pooled body from set-up to its return to the pool. SetUp binds it to a group and clears
 * the flags of its last use; contacts count only after SetImpact and while the group is fighting.
 * A contact that counts ends in Die, which marks the body dead at once but leaves the despawn and
 * the report to the group to the end of the punch tween.
 */
#include "game/enemies/EnemyStickman.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/FlipBook.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EnemyController.h"
#include "game/level/IStickmanBody.h"

namespace game {

void EnemyStickman::Awake() {
    _rigidBody = Owner().GetComponent<engine::Rigidbody>();
}

void EnemyStickman::SetUp(EnemyController* group) {
    _group = group;
    _isDead = false;
    _isImpactEnable = false;
    _isLethal = false;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetRunning(false);
}

void EnemyStickman::SetRunning(bool running) {
    // Changes even when there is no flip-book or no frames, so IsRunning tells what was asked for,
    // not what is drawn.
    _isRunning = running;
    engine::FlipBook* book = _book.Get();
    const Animation& animation = running ? _runAnimation : _idleAnimation;
    if (book == nullptr || animation.frames.empty())
        return;
    book->SetFrames(animation.frames);
    book->SetFps(animation.fps);
    book->SetFrame(GetRuntime().GetRandom().Range(0, static_cast<int>(animation.frames.size())));
    book->Play();
}

void EnemyStickman::SetImpact(bool isLethal) {
    _isImpactEnable = true;
    _isLethal = isLethal;
}

void EnemyStickman::AddForceToTarget(const glm::vec3& force) {
    if (!_isDead && _rigidBody != nullptr)
        _rigidBody->AddForce(force, engine::ForceMode::Acceleration);
}

void EnemyStickman::OnCollisionEnter(const engine::Collision& collision) {
    if (!_isImpactEnable || _isDead)
        return;
    EnemyController* group = _group.Get();
    if (group == nullptr || !group->IsFighting())
        return;
    engine::GameObject* other = collision.gameObject;
    if (other == nullptr || other->Layer() != GameConstants::PLAYER_LAYER)
        return;
    auto* body = other->GetComponent<IStickmanBody>();
    if (body == nullptr || body->GetDieStatus())
        return;
    // One for one: the crowd body dies through its own death path, which counts it once.
    if (_isLethal)
        body->SetStickmanDie(true);
    Die();
}

void EnemyStickman::Die() {
    if (_isDead)
        return;
    // Set before the tween starts, so contacts and Die calls during the punch return early and the
    // group loses one body, not several.
    _isDead = true;
    if (_rigidBody != nullptr)
        _rigidBody->SetVelocity(glm::vec3(0.0f));
    engine::Ref<EnemyStickman> self(this);
    engine::Tweens::DOPunchScale(GetTransform(), glm::vec3(0.25f), DIE_PUNCH_SECONDS).OnComplete([self] {
        EnemyStickman* me = self.Get();
        if (me == nullptr)
            return;
        // Copied out before the despawn because OnDespawned clears _group; read afterwards, it
        // would leave no group to tell.
        engine::Ref<EnemyController> group = me->_group;
        engine::GameObject* object = &me->Owner();
        me->GetRuntime().Pool().Despawn(object);
        if (EnemyController* g = group.Get())
            g->RemoveSingleStickman();
    });
}

// _isDead is left alone here: a body that died ignores contacts and pushes until SetUp clears the
// flag.
void EnemyStickman::OnDespawned() {
    _group = nullptr;
    _isImpactEnable = false;
    _isLethal = false;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetRunning(false);
}

} // namespace game
