#include "game/level/AbstractEndLevelController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/PlaySceneController.h"

namespace game {

void AbstractEndLevelController::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        StartEndLevel();
}

void AbstractEndLevelController::StartEndLevel() {
    if (_isEndLevelStarted)
        return;
    _isEndLevelStarted = true;
    // The session raises OnReachEndLevel: the crowd stops and hands over its bodies before
    // the ending goes on.
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->PlayerReachEndLevel();
}

} // namespace game
