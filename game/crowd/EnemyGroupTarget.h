#pragma once
// The brain the crowd fights when it meets an enemy group of the road, which is no brain of the
// crowd's kind: it stands on the enemy's root and dies when the enemy says so.

#include "game/crowd/AbstractStickmansBrain.h"

namespace game {

/// Added by CharacterController::AttackEnemyGroup to the enemy's root. Without a visual of its
/// own, attackers aim at the enemy root's position. Die (once) raises OnGroupDie, to which the
/// crowd subscribed when it attacked.
class EnemyGroupTarget : public AbstractStickmansBrain {
public:
    void Die() override {
        if (_currentState == BrainState::Died)
            return;
        AbstractStickmansBrain::Die();
    }
};

} // namespace game
