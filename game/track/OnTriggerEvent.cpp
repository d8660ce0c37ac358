#include "game/track/OnTriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"

namespace game {

void OnTriggerEvent::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().Layer() != GameConstants::PLAYER_LAYER)
        return;
    // A copy: an action may change the list.
    const std::vector<std::function<void()>> actions = triggerEvent;
    for (const auto& action : actions)
        if (action)
            action();
}

} // namespace game
