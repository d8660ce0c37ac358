/*
 * Moves an obstacle's part between two local positions on named triggers. An accepted trigger is
 * recorded and counted even when there is no part to move.
 */
#include "game/track/ObstacleAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void ObstacleAnimator::SetTrigger(const std::string& name) {
    const bool start = name == "start";
    if (!start && name != "stop")
        return;
    _lastTrigger = name;
    (start ? _startCount : _stopCount) += 1;
    engine::GameObject* part = _movingPart.Get();
    if (part == nullptr)
        return;
    engine::Transform& t = part->GetTransform();
    // Ends the running move first, so that two tweens never pull the part towards opposite poses.
    engine::Tweens::Kill(&t);
    engine::Tweens::DOLocalMove(t, start ? _activeLocalPosition : _restLocalPosition,
                                start ? _startSeconds : _stopSeconds)
        .SetEase(start ? engine::Ease::InQuad : engine::Ease::OutQuad);
}

} // namespace game
