#pragma once
// The scene that plays one level: the session controller, the level maker, input, the
// player's economy, the camera rig and the crowd.

#include <functional>

#include "game/scenes/ScreenBuilder.h"

namespace engine {
class Runtime;
}

namespace game {

class PlaySceneController;

/// Builds the scene's screen overlay (home screen and HUD) on the scene's canvas, after the
/// level's parts exist. The overlay lives above the level, so the game's content passes it in.
using PlaySceneOverlayBuilder = std::function<void(ScreenParts<PlaySceneController>&)>;

/// Resource path of the crowd's template; the scene places it at the start of the road when
/// it is registered.
inline constexpr const char* PLAYER_CROWD_TEMPLATE = "Crowd/PlayerCrowd";
/// Resource path of the player's economy (PlayerData with the crowd colours); without it the
/// scene logs an error and makes a PlayerData that offers no colours.
inline constexpr const char* PLAYER_DATA_TEMPLATE = "GamePlay/PlayerData";

/// Registers "GamePlayScene". It is loaded fresh for every level.
void RegisterGamePlayScene(engine::Runtime& runtime, PlaySceneOverlayBuilder overlay = {});

} // namespace game
