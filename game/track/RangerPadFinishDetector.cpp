/*
 * Turns the crowd back to normal when its tagged body enters; after an ordinary exit from the pad
 * this repeats the same call, and without a session or crowd it does nothing.
 */
#include "game/track/RangerPadFinishDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"

namespace game {

void RangerPadFinishDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        return;
    if (PlaySceneController* session = PlaySceneController::Instance())
        if (IPlayerCrowd* crowd = session->GetCharacterController())
            crowd->SetStickmanToNormal();
}

} // namespace game
