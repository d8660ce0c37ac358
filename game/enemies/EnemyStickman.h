#pragma once
// One body of an enemy group: it stands in formation, is pushed at the crowd once its group
// fights, and settles every contact with a crowd body: both die, one for one.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/IPoolable.h"
#include "engine/core/Object.h"

namespace engine {
class FlipBook;
class Mesh;
class Rigidbody;
} // namespace engine

namespace game {

class EnemyController;

/// Pooled. It stands still until its group rushes the crowd, then runs (the template gives it
/// both flip-books: archers keep their bows in hand). Its death plays a short punch and then tells its group exactly once per spawn,
/// whatever calls it, before the body goes back to the pool.
class EnemyStickman : public engine::Component, public engine::IPoolable {
public:
    /// The death punch: scale (0.25, 0.25, 0.25) over this many seconds, as the crowd's bodies.
    static constexpr float DIE_PUNCH_SECONDS = 0.085f;

    /// One animation of the body's model: its frames (shared by every body) and their rate.
    struct Animation {
        std::vector<std::shared_ptr<engine::Mesh>> frames;
        float fps = 12.0f;
    };
    // Set by the template.
    engine::LifelongRef<engine::FlipBook> _book;
    Animation _idleAnimation;
    Animation _runAnimation;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDespawned() override;

    /// Joins `group`, standing still and harmless.
    void SetUp(EnemyController* group);
    /// From now on a touched crowd body dies with this one (lethal) or this one dies alone
    /// (an archer's rush).
    void SetImpact(bool isLethal);
    /// Shows the run (true) or the stance (false), from a random frame so neighbours do not
    /// step in lockstep.
    void SetRunning(bool running);
    bool IsRunning() const { return _isRunning; }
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
    bool _isRunning = false;
};

} // namespace game
