/*
 * Finds the crowd once at start, then compares its size with the threshold on every update and
 * switches the far camera object on or off to match.
 */
#include "game/crowd/GameplayCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/level/PlaySceneController.h"

namespace game {

void GameplayCameraController::Start() {
    if (character)
        return;
    if (PlaySceneController* scene = PlaySceneController::Instance())
        character = scene->_characterController;
    if (!character)
        character = GetWorld().FindObjectOfType<IPlayerCrowd>();
}

void GameplayCameraController::Update() {
    if (IPlayerCrowd* crowd = character.Get())
        SwitchToFarCam(crowd->GetNumberOfStickman() >= FAR_CAMERA_COUNT);
}

void GameplayCameraController::SwitchToFarCam(bool isFar) {
    // Update asks every frame, so SetActive is called only on a change, such as going from 99 to
    // 100 stickmen.
    if (auto* camera = farCamera.Get(); camera != nullptr && camera->ActiveSelf() != isFar)
        camera->SetActive(isFar);
}

} // namespace game
