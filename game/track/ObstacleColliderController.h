#pragma once
// A deadly part of an obstacle: every stickman body of the crowd that touches it dies on the
// spot (once; a body already dead ignores further touches). Sits on the collider's own object,
// since contacts reach only that object's components.

#include "engine/core/Component.h"

namespace game {

class ObstacleColliderController : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Kills the body of `other`'s object if it is a player stickman (layer PLAYER_LAYER).
    static void KillPlayerStickman(engine::GameObject& other);
};

} // namespace game
