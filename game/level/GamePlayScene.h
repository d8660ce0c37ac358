#pragma once
// The scene that plays one level: the session controller, the level maker, input, the
// player's economy, the camera rig and the crowd.

namespace engine {
class Runtime;
}

namespace game {

/// Resource path of the crowd's template; the scene places it at the start of the road when
/// it is registered.
inline constexpr const char* PLAYER_CROWD_TEMPLATE = "Crowd/PlayerCrowd";
/// Resource path of the player's economy (PlayerData with the crowd colours); without it the
/// scene logs an error and makes a PlayerData that offers no colours.
inline constexpr const char* PLAYER_DATA_TEMPLATE = "GamePlay/PlayerData";

/// Registers "GamePlayScene". It is loaded fresh for every level.
void RegisterGamePlayScene(engine::Runtime& runtime);

} // namespace game
