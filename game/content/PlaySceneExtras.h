#pragma once
// What the gameplay scene carries besides the level and its overlay: the pools filled ahead of
// play and the testers' debug panel.

#include "game/level/PlaySceneController.h"
#include "game/scenes/ScreenBuilder.h"

namespace game {

/// Adds the PoolController (bodies, enemies, arrows and effects, a few a frame) and the debug
/// panel, which only development builds show.
void BuildPlaySceneExtras(ScreenParts<PlaySceneController>& scene);

} // namespace game
