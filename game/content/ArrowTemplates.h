#pragma once
// The arrow templates of both sides: the crowd's arrows on the player-weapon layer (wooden boxes
// take hits from them) and the enemies' on the enemy-weapon layer.

namespace engine {
class Resources;
}

namespace game {

/// Resource paths of the arrow templates (pool templates).
struct ArrowTemplatePaths {
    static constexpr const char* PLAYER_ARROW = "Crowd/PlayerArrow";
    static constexpr const char* ENEMY_ARROW = "Crowd/EnemyArrow";
};

/// Sizes of the arrow template.
struct ArrowTuning {
    /// The drawn arrow, world units, pointing along +z with its head at the object's origin.
    static constexpr float LENGTH = 1.2f;
    static constexpr float SHAFT_RADIUS = 0.03f;
    /// The trigger volume: wide and tall enough to meet a stickman's small body sphere from an
    /// arrow flying at chest height, and trailing behind the head by about one physics step of
    /// a fast arrow's flight (120 units/s at 1/50 s), so an arrow cannot skip a stickman between
    /// two steps.
    static constexpr float HIT_WIDTH = 0.5f;
    static constexpr float HIT_HEIGHT = 1.2f;
    static constexpr float HIT_LENGTH = 2.4f;
    /// Centre of the trigger volume relative to the arrow: below the shaft, towards the tail.
    static constexpr float HIT_CENTER_Y = -0.35f;
    static constexpr float HIT_CENTER_Z = -0.9f;
};

/// Registers both arrow templates. Their mesh and materials are built once and shared.
void RegisterArrowTemplates(engine::Resources& resources);

} // namespace game
