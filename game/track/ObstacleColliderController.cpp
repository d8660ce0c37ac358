/*
 * Kills a player stickman on contact, whether it arrives as a trigger or as a collision. Both
 * handlers lead to KillPlayerStickman, which filters by layer and then needs a stickman body on
 * the touched object itself.
 */
#include "game/track/ObstacleColliderController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"

namespace game {

void ObstacleColliderController::OnTriggerEnter(engine::Collider& other) {
    KillPlayerStickman(other.Owner());
}

void ObstacleColliderController::OnCollisionEnter(const engine::Collision& collision) {
    // A collision may carry no object, and the call below needs a reference.
    if (collision.gameObject != nullptr)
        KillPlayerStickman(*collision.gameObject);
}

void ObstacleColliderController::KillPlayerStickman(engine::GameObject& other) {
    if (other.Layer() != GameConstants::PLAYER_LAYER)
        return;
    if (IStickmanBody* body = other.GetComponent<IStickmanBody>())
        body->SetStickmanDie(true);
}

} // namespace game
