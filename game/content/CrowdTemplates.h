#pragma once
// The player's crowd as templates: the crowd root with its controllers and children, and the
// stickman body.

#include <memory>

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
};

/// Registers the crowd and body templates, and the effect and arrow templates the crowd
/// spawns. The stickman's flip-book frames are baked once here and shared by every body.
void RegisterCrowdTemplates(engine::Resources& resources);

} // namespace game
