#pragma once
// The boss's weapon: while a swing is lethal, every stickman of the crowd it touches dies.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

/// On the weapon's object, next to its trigger (contact hooks reach only the collider's own
/// object). It remembers the bodies inside its reach, so a swing that turns lethal also kills
/// those already standing there.
class EnemyBossWeapon : public engine::Component {
public:
    void SetWeaponLethal();
    void SetWeaponNonLethal() { _isLethal = false; }
    bool IsLethal() const { return _isLethal; }
    /// A living stickman of the crowd stands in the weapon's reach.
    bool HasBodyInReach() const;
    /// The blade hits the road: the attack effect leaves the weapon for the world and plays at
    /// `_effectPos` (turned like it, or to `_particleRotation` when `_isCustomRotation`).
    void PlayHitEffect();

    engine::Ref<engine::GameObject> _effectPos;
    engine::Ref<engine::ParticleSystem> _attackEffect;
    bool _isCustomRotation = false;
    /// Degrees.
    glm::vec3 _particleRotation{0.0f};

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Hit(engine::GameObject& body);
    bool _isLethal = false;
    std::vector<engine::Ref<engine::GameObject>> _inReach;
};

} // namespace game
