#pragma once
// The road's hazards, pads and bridges as templates under the track objects' resource folder,
// each with a look built in code and readable from the running camera.

namespace engine {
class Resources;
}

namespace game {

/// Identifiers of the track object templates (the "ObjectID" of a level's entry).
struct TrackObjectIds {
    /// A striped block sliding sideways between the record's two points.
    static constexpr const char* SLIDE_BLOCK = "Obstacle_SlideBlock";
    /// A long bar turning about a post in the middle of the road.
    static constexpr const char* SPIN_BAR = "Obstacle_SpinBar";
    /// A hammer on a post, its head swinging round at the record's speed.
    static constexpr const char* SPIN_HAMMER = "Obstacle_SpinHammer";
    /// A crusher: a heavy head on a gantry slams down ("start") and rises again ("stop").
    static constexpr const char* CRUSHER = "Obstacle_Crusher";
    static constexpr const char* JUMP_PAD = "JumpPad";
    static constexpr const char* BRIDGE = "Bridge";
    static constexpr const char* OPENABLE_BRIDGE = "OpenableBridge";
    static constexpr const char* RANGER_PAD = "RangerPad";
};

/// The boss ending's own jump pad (JumpPadBoss), a part of that ending's template.
inline constexpr const char* JUMP_PAD_BOSS_TEMPLATE = "Endings/JumpPadBoss";
inline constexpr const char* JUMP_PAD_BOSS_ID = "JumpPadBoss";

/// Registers every template named in TrackObjectIds as "LevelObjects/" + identifier. Obstacles
/// carry two model sets (1: painted steel, 2: wood and stone) and show the one the remote
/// "obstacle_model_set" names when they first become active. Also registers
/// JUMP_PAD_BOSS_TEMPLATE, which shares the pads' look.
void RegisterTrackObjectTemplates(engine::Resources& resources);

} // namespace game
