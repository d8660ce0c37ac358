#pragma once
// The level viewer's free camera: drag to pan, mouse wheel to zoom, W / S to fly along the
// road, R to return to where it started.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// On the viewer's camera. Every frame: W / S move it along z by `_cameraMoveSpeed` x 10 x the
/// frame time; R (going down) puts it back at `_startPos`; a finger (or the held mouse) that
/// did not start on the UI drags the view, the ground following the finger; the wheel moves it
/// along its view direction, kept between MIN_HEIGHT and MAX_HEIGHT above the road. Real time,
/// so the camera moves while the game's time is stopped.
class LevelEditorCameraMovement : public engine::Component {
public:
    static constexpr float MIN_HEIGHT = 4.0f;
    static constexpr float MAX_HEIGHT = 160.0f;
    /// World units travelled per wheel notch, per unit of height (zoom feels the same high or low).
    static constexpr float ZOOM_PER_NOTCH = 0.12f;

    float _cameraMoveSpeed = 1.0f;
    glm::vec3 _startPos{0.0f};

    /// First active: remembers the start position.
    void Start() override;
    void Update() override;
};

} // namespace game
