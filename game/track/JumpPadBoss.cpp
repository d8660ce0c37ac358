/*
 * Replaces the jump pad's trigger handling with two reactions, chosen by the layer of whatever
 * enters: a single stickman body hops higher and records the step, while the crowd's main body
 * starts a tween that shrinks the crowd root. Layout, trigger size and sound stay with JumpPad.
 */
#include "game/track/JumpPadBoss.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/IStickmanBody.h"
#include "game/level/PlaySceneController.h"

namespace game {

void JumpPadBoss::OnTriggerEnter(engine::Collider& other) {
    if (GetNumberOfPad() <= 0)
        return;
    // May be null: a hop still happens without a session, but shrinking needs one to reach the
    // crowd.
    PlaySceneController* session = PlaySceneController::Instance();
    const int layer = other.Owner().Layer();
    if (layer == GameConstants::PLAYER_LAYER) {
        IStickmanBody* body = other.Owner().GetComponent<IStickmanBody>();
        if (body == nullptr)
            return;
        body->Jump(BOSS_JUMP_POWER);
        PlayJumpSound();
        if (session != nullptr)
            session->GetSessionData().StepId = _objectID;
    } else if (layer == GameConstants::PLAYER_MAIN_LAYER && session != nullptr) {
        if (IPlayerCrowd* crowd = session->GetCharacterController())
            if (engine::GameObject* root = crowd->GetCrowdRoot())
                engine::Tweens::DOScale(root->GetTransform(), CROWD_SCALE, CROWD_SCALE_SECONDS);
    }
}

} // namespace game
