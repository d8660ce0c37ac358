#pragma once
// A volley of arrows from a group: arrows leave in bursts of 20 with a short wait between, so a
// large crowd's volley never stalls a frame.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class AbstractStickmansBrain;
class ArrowController;

/// What one volley needs; plain data copied into the volley's timed sequence.
struct ArrowVolleyOrder {
    /// Pool template of the arrow (an ArrowController).
    std::string arrowTemplate;
    /// The shooting group's visual object: arrows leave around it and, without a target, fly
    /// along its forward direction.
    engine::Ref<engine::GameObject> shooter;
    /// The shooting brain: its count sets how wide the arrows spread, and the volley stops as
    /// soon as it is no longer a ranged group.
    engine::Ref<AbstractStickmansBrain> brain;
    /// The target group's visual object; none for a volley straight ahead.
    engine::Ref<engine::GameObject> target;
    int arrowCount = 0;
    /// Physics layer of the bodies the arrows kill.
    int hitLayer = 0;
};

/// Run by the shooting group's visual: `StartCoroutine(ArrowVolley::Fire(order))`, so the volley
/// ends with the visual.
class ArrowVolley {
public:
    /// Arrows shot before each wait, and the wait.
    static constexpr int ARROWS_PER_BURST = 20;
    static constexpr float BURST_WAIT_SECONDS = 0.03f;
    /// Arrows leave within 0.8 x the radius of the shooting group's disc, this far up.
    static constexpr float SPREAD_FACTOR = 0.8f;
    static constexpr float SHOOT_HEIGHT = 1.0f;

    /// Shoots `order.arrowCount` arrows, ARROWS_PER_BURST at a time with BURST_WAIT_SECONDS
    /// between bursts; stops early once the brain is no longer ranged (tested after every
    /// arrow) or the shooter or its brain is gone.
    static engine::Coroutine Fire(ArrowVolleyOrder order);
    /// One arrow of the volley, placed, aimed and set up; null when the pool has none to give.
    static ArrowController* ShootArrow(const ArrowVolleyOrder& order);
    /// Turns `t` so that its forward (+z) points along `direction` (any length but zero).
    static void FaceAlong(engine::Transform& t, const glm::vec3& direction);
};

} // namespace game
