#pragma once
// Pulls the gameplay camera back while the crowd is large: the far shot is live exactly while
// the crowd holds 100 stickmen or more.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/IPlayerCrowd.h"

namespace engine {
class GameObject;
}

namespace game {

class GameplayCameraController : public engine::Component {
public:
    /// Stickmen from which the far shot is used.
    static constexpr int FAR_CAMERA_COUNT = 100;

    engine::Ref<engine::GameObject> farCamera;
    /// The crowd; taken from the play scene (else found in the world) when first active.
    engine::Ref<IPlayerCrowd> character;

    void Start() override;
    void Update() override;
    void SwitchToFarCam(bool isFar);
};

} // namespace game
