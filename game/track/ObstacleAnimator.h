#pragma once
// The start/stop motion of an animated obstacle (a crusher's head, say): "start" drives the
// moving part to its active pose, "stop" brings it back to rest. The obstacle fires the two
// triggers in a loop; the animator only knows its two poses.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class ObstacleAnimator : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::GameObject> _movingPart;
    glm::vec3 _restLocalPosition{0.0f};
    glm::vec3 _activeLocalPosition{0.0f};
    /// Seconds to reach the active pose (a fast slam) and to get back to rest.
    float _startSeconds = 0.15f;
    float _stopSeconds = 0.6f;

    /// "start" or "stop"; any other name is ignored.
    void SetTrigger(const std::string& name);

    /// The last trigger fired ("" before the first) and how many of each so far.
    const std::string& LastTrigger() const { return _lastTrigger; }
    int StartCount() const { return _startCount; }
    int StopCount() const { return _stopCount; }

private:
    std::string _lastTrigger;
    int _startCount = 0;
    int _stopCount = 0;
};

} // namespace game
