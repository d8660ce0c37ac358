#pragma once
// The boss's behaviour in the ending: where his figure stands, what it plays and when he is hit.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/enemies/BossState.h"
#include "game/enemies/IBossAnimator.h"

namespace engine {
class GameObject;
class Collider;
} // namespace engine

namespace game {

class EnemyBossWeapon;

/// On the ending's `_boss` object, next to the trigger round his body (`_bossCollider`). The
/// ending drives him: he waits at his post (idle), charges to his fight spot when the crowd
/// arrives (run), swings while stickmen remain (attack; the clip makes the weapon lethal), is
/// hit each time a stickman of the crowd reaches his body between swings, and falls when no
/// stickman is left (die, onto his side). On levels without a fight he only stands and breathes.
class BossController : public engine::Component {
public:
    // Animation parameter names, as the animator knows its states.
    std::string _idleParameters = BossStateName(BossState::Idle);
    std::string _runParameter = BossStateName(BossState::Run);
    std::string _attackParameter = BossStateName(BossState::Attack);
    std::string _dieParameter = BossStateName(BossState::Die);

    // --- Template values ----------------------------------------------------------------
    /// The animator on the boss's figure.
    engine::Ref<IBossAnimator> _animator;
    /// The figure (with his bar): it waits at `_waitOffset` and charges to the controller's place.
    engine::Ref<engine::GameObject> _bossModel;
    engine::Ref<EnemyBossWeapon> _weapon;
    /// Local offset of the figure while it waits for the crowd (behind his fight spot).
    glm::vec3 _waitOffset{0.0f};
    /// Units per second of his charge.
    float _runSpeed = 6.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Board levels: the figure stands on the controller's place and idles.
    void StandAtPost();
    /// The crowd arrived: charge to the fight spot, then stand guard (idle) until attacking.
    void RunToFight();
    bool IsRunning() const;
    /// Swing after swing until StopFighting or Die.
    void StartAttacking();
    /// No stickman is left: the weapon turns harmless and he topples onto his side.
    void Die();

    bool IsFighting() const { return _isFighting; }
    bool IsDead() const { return _isDead; }
    /// Times a stickman of the crowd reached his body during the fight.
    int HitsTaken() const { return _hitsTaken; }

private:
    void Play(BossState state);

    bool _isFighting = false;
    bool _isDead = false;
    int _hitsTaken = 0;
    engine::TweenHandle _run;
};

} // namespace game
