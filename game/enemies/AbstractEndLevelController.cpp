/*
 * Starts the ending when a collider whose object carries the player tag enters the trigger; the
 * flag makes repeated starts return without effect.
 */
#include "game/enemies/AbstractEndLevelController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"

namespace game {

void AbstractEndLevelController::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        StartEndLevel();
}

void AbstractEndLevelController::StartEndLevel() {
    if (_isEndLevelStarted)
        return;
    _isEndLevelStarted = true;
}

} // namespace game
