#include "game/crowd/GameplayCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/crowd/CharacterController.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"

namespace game {

void GameplayCameraController::Start() {
    if (character)
        return;
    if (PlaySceneController* scene = PlaySceneController::Instance())
        character = scene->_characterController.Get();
    if (!character)
        character = GetWorld().FindObjectOfType<CharacterController>();
}

IPlayerCrowd* GameplayCameraController::Crowd() const {
    return dynamic_cast<IPlayerCrowd*>(character.Get());
}

void GameplayCameraController::Update() {
    if (IPlayerCrowd* crowd = Crowd())
        SwitchToFarCam(crowd->GetNumberOfStickman() >= FAR_CAMERA_COUNT);
}

void GameplayCameraController::SwitchToFarCam(bool isFar) {
    if (auto* camera = farCamera.Get(); camera != nullptr && camera->ActiveSelf() != isFar)
        camera->SetActive(isFar);
}

} // namespace game
