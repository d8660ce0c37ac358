#pragma once
// One arrow of either side: homes on a target group or flies straight ahead, kills the first
// stickman of its hit layer that it touches, and goes back to the object pool.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/IPoolable.h"
#include "game/level/IArrow.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace game {

/// On the arrow template, whose collider is a trigger. The shooter places and orients the arrow
/// and calls SetUpArrow; the arrow then lives at most LIFE_SECONDS. A homing arrow aims at the
/// target's position plus a random offset within the group, one unit up; once within
/// REACH_DISTANCE of that point it flies straight on along its facing.
class ArrowController : public engine::Component, public engine::IPoolable, public IArrow {
public:
    // --- Template values ----------------------------------------------------------------
    /// World units per second of a homing arrow, and of an arrow shot without a target.
    float _shootSpeed = 65.0f;
    float _sameDirectionShootSpeed = 120.0f;

    /// Seconds from SetUpArrow until the arrow goes back to the pool.
    static constexpr float LIFE_SECONDS = 1.5f;
    /// Distance to the aim point below which a homing arrow stops steering.
    static constexpr float REACH_DISTANCE = 0.8f;
    /// Radius of the random aim offset within the target group.
    static constexpr float AIM_SPREAD = 3.0f;
    /// The aim point sits this far above the target's position (the stickmen's chests).
    static constexpr float AIM_HEIGHT = 1.0f;

    /// Arms the arrow: home on `target` (the target group's visual object) or, with none, fly
    /// straight; kill bodies on physics layer `layer`. Draws a new aim offset and schedules the
    /// return to the pool LIFE_SECONDS from now.
    void SetUpArrow(engine::GameObject* target, int layer) override;

    /// Arrows never meet arrows: a volley converging on its target would otherwise report every
    /// pair of arrows, each step. Set on the physics world when the first arrow is made.
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDespawned() override;

    /// Back to the pool at once (a hit, the end of a ranger pad); only the first call counts.
    void ReturnToPool();

    bool HasTarget() const { return _hasTarget; }
    bool GetArrowReachTarget() const { return _arrowReachTarget; }
    int GetHitLayer() const { return _hitLayer; }
    glm::vec3 GetOffset() const { return _offset; }
    /// Where a homing arrow is heading (the target's last known position + offset + height).
    glm::vec3 GetAimPoint() const { return _aimPoint; }
    bool IsSpent() const { return _isSpent; }

private:
    engine::Ref<engine::GameObject> _shootTarget;
    int _hitLayer = 0;
    glm::vec3 _offset{0.0f};
    glm::vec3 _aimPoint{0.0f};
    bool _hasTarget = false;
    bool _arrowReachTarget = false;
    bool _isSpent = false;
};

} // namespace game
