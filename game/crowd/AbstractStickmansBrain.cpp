/*
 * Keeps a group's logical count and passes changes on to the visual and the label, two optional
 * children looked up in SetUp. Bulk changes go through UpdateStickmanNumber and single deaths
 * through RemoveSingleStickman; both call the virtual Die once the count is zero or less. SetUp
 * has to come first, because until then there is no visual or label to reach.
 */
#include "game/crowd/AbstractStickmansBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/StickmanNumberIndicator.h"

namespace game {

void AbstractStickmansBrain::SetUp(int /*initialStickman*/) {
    _stickmanGroupVisualController = Owner().GetComponentInChildren<AbstractStickmanGroupVisual>(true);
    _indicator = Owner().GetComponentInChildren<StickmanNumberIndicator>(true);
    if (auto* visual = _stickmanGroupVisualController.Get())
        visual->SetUpGroup(this);
    // Adding zero runs the whole update without changing the count. The count must be above zero
    // by now, or this call kills the group.
    UpdateStickmanNumber(0, false);
}

void AbstractStickmansBrain::UpdateStickmanNumber(int addingNumber, bool isChangingVisual) {
    // Summed in 64 bits so that the cap sees the true total: 900,000 plus 2,147,000,000 does not
    // fit an int, yet comes out here as 1,000,000.
    const long long sum = static_cast<long long>(_numberOfStickman) + addingNumber;
    _numberOfStickman = static_cast<int>(std::min<long long>(sum, MAX_STICKMAN_COUNT));
    if (_numberOfStickman <= 0)
        Die();
    if (auto* visual = _stickmanGroupVisualController.Get())
        visual->UpdateGroupNumber(_numberOfStickman, isChangingVisual);
    RefreshLabel();
}

void AbstractStickmansBrain::RemoveSingleStickman(engine::GameObject* stickman) {
    _numberOfStickman -= 1;
    RefreshLabel();
    if (auto* visual = _stickmanGroupVisualController.Get()) {
        visual->RemoveSingleStickman(stickman);
        // A crowd counting more than the bodies shown brings the next one in from its reserve.
        if (_numberOfStickman > 0)
            visual->UpdateGroupNumber(_numberOfStickman, false);
    }
    // Tested last, so the visual has let go of the body before the OnGroupDie listeners run.
    if (_numberOfStickman <= 0)
        Die();
}

void AbstractStickmansBrain::SetGroupIdle() {
    _currentState = BrainState::Idle;
    if (auto* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupIdle();
}

void AbstractStickmansBrain::StartGroupMoving() {
    _currentState = BrainState::Run;
}

void AbstractStickmansBrain::Attack(AbstractStickmansBrain* /*targetGroup*/) {
    _currentState = BrainState::Attack;
}

void AbstractStickmansBrain::Die() {
    // Set before the listeners are called, so one that reads the brain's state already sees Died.
    _currentState = BrainState::Died;
    if (auto* indicator = _indicator.Get())
        indicator->Owner().SetActive(false);
    if (!OnGroupDie.Empty())
        OnGroupDie.Invoke();
}

void AbstractStickmansBrain::Celebrrate() {}

AbstractStickmanGroupVisual* AbstractStickmansBrain::GetGroupVisual() const {
    return _stickmanGroupVisualController.Get();
}

StickmanNumberIndicator* AbstractStickmansBrain::GetIndicator() const {
    return _indicator.Get();
}

glm::vec3 AbstractStickmansBrain::GetGroupPosForAttack() const {
    if (auto* visual = _stickmanGroupVisualController.Get())
        return visual->GetAttackTarget();
    return Owner().GetTransform().Position();
}

engine::GameObject* AbstractStickmansBrain::GetGroupPositionObject() const {
    auto* visual = _stickmanGroupVisualController.Get();
    return visual != nullptr ? &visual->Owner() : nullptr;
}

void AbstractStickmansBrain::RefreshLabel() {
    if (auto* indicator = _indicator.Get())
        indicator->SetStickmanNumberText(_numberOfStickman);
}

} // namespace game
