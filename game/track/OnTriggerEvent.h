#pragma once
// A reaction set up by a scene or template: when a player stickman enters this object's
// trigger, each action in the list runs.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class OnTriggerEvent : public engine::Component {
public:
    /// Kept with the object; the reaction always listens to player stickmen.
    int mask = 0;
    std::vector<std::function<void()>> triggerEvent;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
