#pragma once
// Installs the game's theme dresser behind the level's theme seam: every level build ends with
// its theme applied by the level maker's ThemeSetUpController.

#include <memory>

namespace game {

class RoadArt;

/// Sets the current runtime's dresser. The scenery meshes are made here, once, and shared by
/// every level the runtime builds; `roadArt` carries the one road material the themes tint.
void RegisterThemeDresser(std::shared_ptr<RoadArt> roadArt);

} // namespace game
