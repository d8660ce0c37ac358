#pragma once
// Picks the play scene's live camera: the menu shot until the level starts, then the gameplay
// shot. The camera brain blends between whichever shots are active.

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEventsManager.h"

namespace engine {
class GameObject;
}

namespace game {

class CameraController : public engine::Component {
public:
    engine::Ref<engine::GameObject> _menuCamera;
    engine::Ref<engine::GameObject> _gameplayCamera;
    /// Every gameplay shot; all are switched off when the scene starts.
    std::vector<engine::Ref<engine::GameObject>> _gameplayCameras;
    int cameraIndex = 0;

    void Start() override;
    void OnDestroy() override;

    void TransitionToGamePlayCam();
    void TransitionToMainMenuCam();

private:
    void OnLevelStarted(const std::any& data);

    GameEventsManager::GamePlayCallback _transitionToGameplayCamCallBack;
    bool _registered = false;
};

} // namespace game
