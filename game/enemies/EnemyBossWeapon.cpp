/*
 * Lets the boss's swing strike crowd bodies by touch. Trigger contacts keep a list of the bodies
 * in reach whether or not the swing is lethal; turning it lethal strikes those listed, and until
 * it is switched off a newcomer is struck on entry. Both paths end in Hit, which passes over
 * bodies already dying.
 */
#include "game/enemies/EnemyBossWeapon.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"

namespace game {

void EnemyBossWeapon::SetWeaponLethal() {
    // Set before the blows are dealt: a body that enters meanwhile is missing from the copy below,
    // but OnTriggerEnter then strikes it.
    _isLethal = true;
    // Copy first: a death may change what is in reach.
    const auto inReach = _inReach;
    for (const auto& link : inReach)
        if (engine::GameObject* body = link.Get())
            Hit(*body);
}

bool EnemyBossWeapon::HasBodyInReach() const {
    for (const auto& link : _inReach)
        if (engine::GameObject* object = link.Get(); object != nullptr && object->ActiveInHierarchy())
            if (auto* body = object->GetComponent<IStickmanBody>(); body != nullptr && !body->GetDieStatus())
                return true;
    return false;
}

void EnemyBossWeapon::PlayHitEffect() {
    engine::ParticleSystem* effect = _attackEffect.Get();
    if (effect == nullptr)
        return;
    engine::Transform& t = effect->GetTransform();
    t.SetParent(nullptr, true);
    if (_isCustomRotation)
        t.SetRotation(glm::quat(glm::radians(_particleRotation)));
    // Without `_effectPos` the effect plays where it stands; a custom rotation is applied either
    // way.
    if (engine::GameObject* at = _effectPos.Get()) {
        if (!_isCustomRotation)
            t.SetRotation(at->GetTransform().Rotation());
        t.SetPosition(at->GetTransform().Position());
    }
    effect->Play();
}

void EnemyBossWeapon::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.Owner();
    if (object.Layer() != GameConstants::PLAYER_LAYER || object.GetComponent<IStickmanBody>() == nullptr)
        return;
    // Links whose object is gone are dropped here too, so clearing them does not depend on an exit
    // event.
    std::erase_if(_inReach, [](const auto& link) { return link.Get() == nullptr; });
    _inReach.emplace_back(&object);
    if (_isLethal)
        Hit(object);
}

void EnemyBossWeapon::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* object = &other.Owner();
    std::erase_if(_inReach, [object](const auto& link) { return link.Get() == nullptr || link.Get() == object; });
}

void EnemyBossWeapon::Hit(engine::GameObject& object) {
    if (auto* body = object.GetComponent<IStickmanBody>(); body != nullptr && !body->GetDieStatus())
        body->AttackByBoss();
}

} // namespace game
