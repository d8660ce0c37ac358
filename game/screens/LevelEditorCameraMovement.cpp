/*
 * Moves a viewing camera from keys, drag and wheel, gathering every change in one local position
 * that is written back once at the end of the frame. The order counts: keys first, then the reset,
 * then the drag, then the zoom, each building on the result before it.
 */
#include "game/screens/LevelEditorCameraMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"

namespace game {

void LevelEditorCameraMovement::Start() { _startPos = GetTransform().Position(); }

void LevelEditorCameraMovement::Update() {
    engine::TouchInput* input = GetRuntime().GetSystem<engine::TouchInput>();
    if (input == nullptr)
        return;
    engine::Transform& t = GetTransform();
    const float dt = static_cast<float>(GetRuntime().GetTime().UnscaledDeltaTime());
    glm::vec3 position = t.Position();
    const float step = _cameraMoveSpeed * 10.0f * dt;
    if (input->GetKey(engine::InputKey::W))
        position.z += step;
    if (input->GetKey(engine::InputKey::S))
        position.z -= step;
    // The reset replaces this frame's key movement, but a drag or wheel turn in the same frame is
    // still added to the start position.
    if (input->GetKeyDown(engine::InputKey::R))
        position = _startPos;

    // Grab the ground: a finger moving up the screen moves the view back along the road.
    const float height = std::max(position.y, MIN_HEIGHT);
    // Drag speed grows with height: at height 20 on a screen 2000 pixels high, one pixel is 0.02
    // units, so a 100 pixel drag moves 2 units. The two lower bounds keep panning alive near the
    // ground and avoid a division by zero.
    const float unitsPerPixel = 2.0f * height / static_cast<float>(std::max(GetRuntime().GetScreen().Height(), 1));
    for (const engine::Finger& finger : input->Fingers()) {
        if (finger.startedOverUi)
            continue;
        position.x -= finger.screenDelta.x * unitsPerPixel;
        position.z -= finger.screenDelta.y * unitsPerPixel;
        // Only the first finger that began off the UI pans; adding up several would multiply the
        // movement.
        break;
    }

    if (const float notches = input->ScrollDelta(); notches != 0.0f) {
        const glm::vec3 forward = t.Forward();
        glm::vec3 zoomed = position + forward * (notches * ZOOM_PER_NOTCH * height);
        // Along the view ray, stopped at the height limits.
        if (forward.y != 0.0f) {
            // Clamping y alone would slide the camera off its view ray, so the distance along the
            // ray is worked out again. From height 10 with forward.y = -0.5, 20 notches ask for 24
            // units and y = -2; y is held to 4, giving (4 - 10) / -0.5 = 12 units. A level view
            // never changes height and skips this.
            const float clampedY = std::clamp(zoomed.y, MIN_HEIGHT, MAX_HEIGHT);
            zoomed = position + forward * ((clampedY - position.y) / forward.y);
        }
        position = zoomed;
    }
    t.SetPosition(position);
}

} // namespace game
