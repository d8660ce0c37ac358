/*
 * Flies one pooled arrow from arming to its return. SetUpArrow resets the state of the last flight
 * and books the timed return, then Update moves the arrow each frame: straight ahead without a
 * target, steering towards the aim point with one, and straight on again once that point is
 * reached. The trigger callbacks can end the flight early through ReturnToPool, and _isSpent keeps
 * a finished arrow from acting twice.
 */
#include "game/crowd/ArrowController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/crowd/ArrowVolley.h"
#include "game/crowd/MathUtils.h"
#include "game/crowd/SingleStickmanController.h"

namespace game {

void ArrowController::Awake() {
    if (engine::PhysicsWorld* physics = engine::Physics::World()) {
        constexpr int player = GameConstants::PLAYER_WEAPON_LAYER;
        constexpr int enemy = GameConstants::ENEMYWEAPON;
        physics->IgnoreLayerCollision(player, player, true);
        physics->IgnoreLayerCollision(enemy, enemy, true);
        physics->IgnoreLayerCollision(player, enemy, true);
    }
}

void ArrowController::SetUpArrow(engine::GameObject* target, int layer) {
    _shootTarget = target;
    _hasTarget = target != nullptr;
    _hitLayer = layer;
    _offset = MathUtils::GetRandomCirclePos(AIM_SPREAD, GetRuntime().GetRandom());
    _arrowReachTarget = false;
    // OnDespawned leaves a pooled arrow marked as spent, so without this reset OnTriggerEnter
    // would ignore every hit of the next flight.
    _isSpent = false;
    if (_hasTarget)
        _aimPoint = target->GetTransform().Position() + _offset + glm::vec3(0.0f, AIM_HEIGHT, 0.0f);
    engine::ObjectPool& pool = GetRuntime().Pool();
    if (pool.IsSpawned(&Owner()))
        pool.Despawn(&Owner(), LIFE_SECONDS);
    else
        engine::Log::Error("ArrowController '" + Owner().Name() +
                           "': an arrow not taken from the pool never expires");
}

void ArrowController::Update() {
    engine::Transform& t = GetTransform();
    const float dt = GetRuntime().GetTime().DeltaTime();
    if (!_hasTarget) {
        t.SetPosition(t.Position() + t.Forward() * (_sameDirectionShootSpeed * dt));
        return;
    }
    // A target deactivated with its group still reads its last position; one destroyed with
    // its scene leaves the arrow heading for where it last was.
    if (engine::GameObject* target = _shootTarget.Get())
        _aimPoint = target->GetTransform().Position() + _offset + glm::vec3(0.0f, AIM_HEIGHT, 0.0f);
    const glm::vec3 position = t.Position();
    const glm::vec3 delta = _aimPoint - position;
    const float distance = glm::length(delta);
    // The flag stays set for the rest of the flight. At 65 units per second a frame of 1/60 s
    // covers about 1.08 units, so an arrow that kept steering could pass the point and turn back
    // on it.
    if (distance < REACH_DISTANCE)
        _arrowReachTarget = true;
    if (_arrowReachTarget) {
        t.SetPosition(position + t.Forward() * (_shootSpeed * dt));
        return;
    }
    if (distance <= 1e-5f)
        return;
    const glm::vec3 direction = delta / distance;
    t.SetPosition(position + direction * (_shootSpeed * dt));
    ArrowVolley::FaceAlong(t, direction);
}

void ArrowController::OnTriggerEnter(engine::Collider& other) {
    // An arrow may touch several bodies before it is gone; the spent test stops it after its first
    // kill.
    if (_isSpent || other.Owner().Layer() != _hitLayer)
        return;
    SingleStickmanController* body = other.Owner().GetComponentInParent<SingleStickmanController>();
    // A body already dying is passed through: every arrow that hits takes one more stickman.
    if (body == nullptr || body->GetDieStatus())
        return;
    body->SetStickmanDie(true);
    ReturnToPool();
}

void ArrowController::OnTriggerExit(engine::Collider& other) {
    if (other.Owner().Layer() == GameConstants::Range_PAD_LAYER)
        ReturnToPool();
}

void ArrowController::ReturnToPool() {
    if (_isSpent)
        return;
    // Marked before the object is despawned or switched off, so a trigger raised on the way out
    // finds the arrow already spent.
    _isSpent = true;
    engine::ObjectPool& pool = GetRuntime().Pool();
    if (pool.IsSpawned(&Owner()))
        pool.Despawn(&Owner());
    else
        Owner().SetActive(false);
}

// The timed return does not pass through ReturnToPool, so the arrow is marked spent here too and
// lets go of its target.
void ArrowController::OnDespawned() {
    _isSpent = true;
    _shootTarget = nullptr;
    _hasTarget = false;
    _arrowReachTarget = false;
}

} // namespace game
