#pragma once
// Base of a group's bodies: what a brain asks of the stickmen it owns (spawn to a count, fight,
// stand, tell attackers where to aim).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class AbstractStickmansBrain;

class AbstractStickmanGroupVisual : public engine::Component {
public:
    /// Remembers the brain and copies its ranged flag.
    virtual void SetUpGroup(AbstractStickmansBrain* brain);
    virtual void SetGroupStickmanType(bool isRange) { _isRange = isRange; }
    /// Follows the brain's count `stickmanNumber`.
    virtual void UpdateGroupNumber(int stickmanNumber, bool updateGroupVisual) = 0;
    virtual void ClearGroup() = 0;
    /// A body died: forget it.
    virtual void RemoveSingleStickman(engine::GameObject* /*stickman*/) {}
    virtual void SetGroupIdle() = 0;
    virtual void SetGroupMoving() = 0;
    /// Fight `target` (may be null: a ranged crowd shoots straight ahead). `attackLayer` is the
    /// physics layer of the enemy's bodies; `arrowsNumber` 0 means one arrow per body;
    /// `shootTime` is the interval between volleys.
    virtual void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                                int arrowsNumber, float shootTime) = 0;
    virtual void SetGroupDie() = 0;
    /// The point attackers aim at, world units.
    virtual glm::vec3 GetAttackTarget() const = 0;

    /// The level's ending takes the bodies over for good.
    void StopControllingGroup() { _isStopControlling = true; }
    bool IsStopControlling() const { return _isStopControlling; }
    bool IsRange() const { return _isRange; }
    AbstractStickmansBrain* GetGroupBrain() const { return _groupBrain.Get(); }

protected:
    engine::Ref<AbstractStickmansBrain> _groupBrain;
    bool _isRange = false;
    bool _isStopControlling = false;
};

} // namespace game
