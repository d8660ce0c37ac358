#pragma once
// Templates of the level endings, registered with the game's resources.

namespace engine {
class Resources;
}

namespace game {

/// The resource path of the plain finish-line ending.
inline constexpr const char* END_LEVEL_BASE_TEMPLATE = "Endings/EndLevelBase";

/// Registers "Endings/EndLevelBase": a chequered finish line across the 12-unit road with two
/// posts and a trigger volume the crowd's body runs into.
void RegisterEndingTemplates(engine::Resources& resources);

} // namespace game
