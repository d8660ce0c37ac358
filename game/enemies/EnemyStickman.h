#pragma once
// One body of an enemy group: it stands in formation, is pushed at the crowd once its group
// fights, and settles every contact with a crowd body: both die, one for one.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/IPoolable.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

namespace game {

class EnemyController;

/// Pooled. Its death plays a short punch and then tells its group exactly once per spawn,
/// whatever calls it, before the body goes back to the pool.
class EnemyStickman : public engine::Component, public engine::IPoolable {
public:
    /// The death punch: scale (0.25, 0.25, 0.25) over this many seconds, as the crowd's bodies.
    static constexpr float DIE_PUNCH_SECONDS = 0.085f;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDespawned() override;

    /// Joins `group`, standing still and harmless.
    void SetUp(EnemyController* group);
    /// From now on a touched crowd body dies with this one (lethal) or this one dies alone
    /// (an archer's rush).
    void SetImpact(bool isLethal);
    /// Adds `force` as an acceleration (mass ignored) unless dead.
    void AddForceToTarget(const glm::vec3& force);
    /// Kills the body unless it is dead already.
    void Die();

    bool GetDieStatus() const { return _isDead; }
    bool GetIsImpactEnable() const { return _isImpactEnable; }
    bool GetIsLethal() const { return _isLethal; }

private:
    engine::Ref<EnemyController> _group;
    engine::Rigidbody* _rigidBody = nullptr; // on this object: lives as long as it
    bool _isDead = false;
    bool _isImpactEnable = false;
    bool _isLethal = false;
};

} // namespace game
