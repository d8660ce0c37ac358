#pragma once
// Base of every fighting group's brain: the logical count of stickmen, the group's state, and
// the hand-off of bodies and the count label to the group's visual and indicator.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/CallbackList.h"
#include "game/crowd/BrainState.h"

namespace engine {
class GameObject;
}

namespace game {

class AbstractStickmanGroupVisual;
class StickmanNumberIndicator;

/// The count `_numberOfStickman` is the truth for the label, rewards and fights; the visual
/// follows it one body per stickman. Raising the count spawns bodies; lowering it through
/// UpdateStickmanNumber removes none: bodies leave one at a time by dying, each death calling
/// RemoveSingleStickman, which lowers the count by exactly one. Main thread only.
class AbstractStickmansBrain : public engine::Component {
public:
    /// The most stickmen a group counts: a change past it stops there instead of wrapping the
    /// count round to a negative number (and killing the crowd).
    static constexpr int MAX_STICKMAN_COUNT = 1'000'000;

    /// Finds the visual and the indicator among the children, sets the visual up and spawns the
    /// bodies for the count already set (the argument is not read).
    virtual void SetUp(int initialStickman);
    /// Adds `addingNumber` (may be negative) to the count, never past MAX_STICKMAN_COUNT; at zero
    /// or below the group dies in
    /// the same call. The visual then spawns any missing bodies and the label shows the count.
    virtual void UpdateStickmanNumber(int addingNumber, bool isChangingVisual);
    /// One stickman died: the count drops by one and the visual forgets the body.
    virtual void RemoveSingleStickman(engine::GameObject* stickman);
    virtual void SetGroupIdle();
    virtual void StartGroupMoving();
    virtual void Attack(AbstractStickmansBrain* targetGroup);
    /// State Died, label hidden, OnGroupDie raised.
    virtual void Die();
    virtual void Celebrrate();

    /// Where attackers aim: the centre of the living bodies, or the brain's own position
    /// without a visual.
    glm::vec3 GetGroupPosForAttack() const;
    int GetNumberOfStickman() const { return _numberOfStickman; }
    BrainState GetBrainState() const { return _currentState; }
    /// The visual's object (arrows home on it), or null without a visual.
    engine::GameObject* GetGroupPositionObject() const;
    bool GetIfIsRangeGroup() const { return _isRange; }
    AbstractStickmanGroupVisual* GetGroupVisual() const;
    StickmanNumberIndicator* GetIndicator() const;

    /// Raised once when the group dies; groups fighting this one subscribe to it.
    CallbackList<> OnGroupDie;

protected:
    /// Shows the count on the label, when there is one.
    void RefreshLabel();

    BrainState _currentState = BrainState::Idle;
    int32_t _numberOfStickman = 0;
    engine::Ref<AbstractStickmanGroupVisual> _stickmanGroupVisualController;
    engine::Ref<StickmanNumberIndicator> _indicator;
    bool _isDead = false;
    bool _isStartedAction = false;
    bool _isRange = false;
};

} // namespace game
