/*
 * Drives a tower whose hit points are its group's count. SetUpGroup has to run first: it links the
 * brain that Update and the contact hook both check, and fixes how far the body sinks per point.
 * Shooting also needs a target from SetGroupAttack and a group that is fighting.
 */
#include "game/enemies/TowerStickmanGroup.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EnemyController.h"
#include "game/level/IArrow.h"
#include "game/level/IStickmanBody.h"
#include "game/services/SoundVibration.h"

namespace game {

void TowerStickmanGroup::SetUpGroup(EnemyController& brain) {
    _brain = &brain;
    const int hp = brain.GetNumberOfStickman();
    // A height of 4 with 20 hit points gives a step of 0.2. Without hit points the division has no
    // meaning, so the whole height becomes one step.
    _towerHPStep = hp > 0 ? _towerHeight / static_cast<float>(hp) : _towerHeight;
    UpdateGroupNumber(hp);
}

void TowerStickmanGroup::UpdateGroupNumber(int stickmanNumber) {
    // With height 4 and step 0.2, 20 points give y = 0, 15 give -1 and none give -4.
    if (engine::GameObject* body = _towerBody.Get())
        body->GetTransform().SetLocalPosition({0.0f, _towerHPStep * stickmanNumber - _towerHeight, 0.0f});
}

void TowerStickmanGroup::SetGroupAttack(engine::GameObject* target, int arrowsNumber, float shootTime) {
    _attackTarget = target;
    _numberOfArrows = arrowsNumber;
    if (shootTime != 0.0f)
        _timePerAttack = shootTime;
}

void TowerStickmanGroup::Update() {
    EnemyController* brain = _brain.Get();
    if (brain == nullptr || !brain->IsFighting() || _attackTarget.Get() == nullptr)
        return;
    // Only a volley resets this counter. It starts at 5, so with a shorter interval the first
    // volley leaves on the first update that gets here with arrows to shoot.
    _attackTimeCD += GetRuntime().GetTime().DeltaTime();
    if (_attackTimeCD > _timePerAttack && _numberOfArrows >= 1)
        Shoot();
}

void TowerStickmanGroup::Shoot() {
    // Used below without a null test: Update checks the target just before it calls Shoot.
    engine::GameObject* target = _attackTarget.Get();
    engine::GameObject* shootPoint = ShootPoint.Get();
    const glm::vec3 from = shootPoint != nullptr ? shootPoint->GetTransform().Position() : GetTransform().Position();
    glm::vec3 direction = target->GetTransform().Position() - GetTransform().Position();
    // A target at the tower's own position gives no direction, and normalizing a zero vector
    // yields NaN, so the arrows then take the identity rotation.
    const glm::quat facing = glm::length(direction) > 1e-5f
                                 ? glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f))
                                 : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    engine::Random& random = GetRuntime().GetRandom();
    engine::ObjectPool& pool = GetRuntime().Pool();
    // The whole volley leaves in one frame, spread over a disc around the shoot point.
    for (int i = 0; i < _numberOfArrows; ++i) {
        const float angle = random.Range(0.0f, 6.2831853f);
        // The square root spreads the arrows evenly by area; a plain random radius would crowd
        // them at the centre. A draw of 0.25 gives radius 1, half the disc's radius and a quarter
        // of its area.
        const float radius = 2.0f * std::sqrt(random.Value());
        const glm::vec3 at = from + glm::vec3(std::cos(angle) * radius, 1.0f, std::sin(angle) * radius);
        engine::GameObject* arrow = pool.Spawn(_arrowPrefab, at, facing);
        if (arrow == nullptr)
            break;
        if (auto* a = arrow->GetComponent<IArrow>())
            a->SetUpArrow(target, GameConstants::PLAYER_LAYER);
    }
    // Reached even when a failed spawn cut the volley short, so that volley counts too and the
    // next one waits its full interval.
    _attackTimeCD = 0.0f;
    ++_volleys;
    SoundVibration::PlayArrowFlySound();
}

void TowerStickmanGroup::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    EnemyController* brain = _brain.Get();
    if (other == nullptr || brain == nullptr || other->Layer() != _attackingLayer)
        return;
    auto* body = other->GetComponent<IStickmanBody>();
    // A body already dead costs the tower nothing, so one that touches it again is not charged
    // twice.
    if (body == nullptr || body->GetDieStatus())
        return;
    // Every body that rams the tower costs it one hit point and dies.
    body->SetStickmanDie(true);
    brain->RemoveSingleStickman();
}

} // namespace game
