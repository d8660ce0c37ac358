#include "game/enemies/EnemyBossWeapon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"

namespace game {

void EnemyBossWeapon::SetWeaponLethal() {
    _isLethal = true;
    // Copy first: a death may change what is in reach.
    const auto inReach = _inReach;
    for (const auto& link : inReach)
        if (engine::GameObject* body = link.Get())
            Hit(*body);
}

void EnemyBossWeapon::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.Owner();
    if (object.Layer() != GameConstants::PLAYER_LAYER || object.GetComponent<IStickmanBody>() == nullptr)
        return;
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
