#pragma once
// The player's crowd as templates: the crowd root with its controllers and children, and the
// stickman body.

#include <memory>

#include <glm/glm.hpp>

namespace engine {
class Resources;
}

namespace game {

/// Resource paths of the crowd's templates (pool templates for the body and the effect).
struct CrowdTemplatePaths {
    static constexpr const char* PLAYER_CROWD = "Crowd/PlayerCrowd";
    static constexpr const char* PLAYER_STICKMAN = "Crowd/PlayerStickman";
};

/// Values of the crowd's templates that no operation changes at run time.
struct CrowdTuning {
    /// Follow speed while running, world units per second.
    static constexpr float MOVE_FORWARD_SPEED = 12.0f;
    /// World units of sideways travel per tenth of the screen width dragged: a drag over
    /// 5/6 of the screen crosses the whole ±5 range.
    static constexpr float MOVE_HORIZONTAL_SPEED = 1.2f;
    /// The crowd's main sphere, around the group's centre: small enough that the crowd takes
    /// the gate its centre runs through.
    static constexpr float MAIN_COLLIDER_RADIUS = 1.0f;
    static constexpr float TIME_PER_ATTACK = 1.0f;
    static constexpr int DEVELOPMENT_KEY_STICKMEN = 10;
    /// A body: a sphere around the figure, standing on the road.
    static constexpr float BODY_RADIUS = 0.25f;
    /// Gap between a body's sphere and the road. Bodies keep their height (their vertical
    /// position is frozen), so touching the road would only cost one contact pair per body
    /// per step.
    static constexpr float BODY_LIFT = 0.1f;
    static constexpr float BODY_MASS = 1.0f;
    /// Linear drag of a body, 1/s: with the pull's gain of 50 a stray body swings back in
    /// about one overshoot instead of orbiting the crowd.
    static constexpr float BODY_DRAG = 6.0f;
    /// Height of the count label above the group.
    static constexpr float LABEL_HEIGHT = 2.2f;
    /// The crowd's camera shots, from the camera target in the road's axes: the home screen's
    /// low view, the running view, and the pulled-back view of a crowd of 100 or more.
    static constexpr glm::vec3 MENU_CAMERA_OFFSET{0.0f, 5.0f, -7.5f};
    static constexpr glm::vec3 GAMEPLAY_CAMERA_OFFSET{0.0f, 10.0f, -11.0f};
    static constexpr glm::vec3 FAR_CAMERA_OFFSET{0.0f, 15.0f, -16.5f};
    /// Where the shots look, ahead of the camera target.
    static constexpr glm::vec3 CAMERA_LOOK_AHEAD{0.0f, 0.0f, 5.0f};
    /// Seconds the shots take to close most of a gap to the target (smooths the steering).
    static constexpr float CAMERA_DAMPING = 0.12f;
};

/// Registers the crowd and body templates, and the effect and arrow templates the crowd
/// spawns. Bodies share the runtime's baked flip-book frames and one material.
void RegisterCrowdTemplates(engine::Resources& resources);

} // namespace game
