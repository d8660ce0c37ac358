#pragma once
// Templates of the level endings, registered with the game's resources.

namespace engine {
class Resources;
}

namespace game {

/// The resource path of the plain finish-line ending.
inline constexpr const char* END_LEVEL_BASE_TEMPLATE = "Endings/EndLevelBase";

/// The classic stair endings: 21 stairs up to x5.0, or 31 up to x10.0, and the chest.
inline constexpr const char* END_LEVEL_STAIR_TEMPLATE = "Endings/EndLevelStair";
inline constexpr const char* END_LEVEL_STAIR_X10_TEMPLATE = "Endings/EndLevelStairX10";
/// One stair of those endings, copied once per stair.
inline constexpr const char* STAIR_TEMPLATE = "Endings/Stair";

/// The boss ending (a fight every third level, break boards on the others) and its board.
inline constexpr const char* END_LEVEL_BOSS_TEMPLATE = "Endings/EndLevelBoss";
inline constexpr const char* BREAK_BOARD_TEMPLATE = "Endings/BreakBoard";

/// Registers "Endings/EndLevelBase": a chequered finish line across the 12-unit road with two
/// posts and a trigger volume the crowd's body runs into; the stair endings with their stair,
/// and the boss ending with its break board.
void RegisterEndingTemplates(engine::Resources& resources);

} // namespace game
