#pragma once
// Builds the play scene's overlay: the home screen and the in-play HUD on the scene's canvas.

#include "game/level/PlaySceneController.h"
#include "game/scenes/ScreenBuilder.h"

namespace game {

/// Passed to RegisterGamePlayScene by the game's content. Portrait layout in canvas units
/// (1080 x 1920, origin at the centre, y up).
void BuildPlaySceneOverlay(ScreenParts<PlaySceneController>& scene);

} // namespace game
