#pragma once
// Which authored level a saved level number plays: numbers past the last level loop.

namespace game {

/// Levels 1..MAX_LEVEL play as themselves; above MAX_LEVEL, level n plays
/// ((n - 41) mod 40) + 1, so 41 plays 1 and 80 plays 40. Numbers below 1 play as given (the
/// level editor may ask for level 0).
int MapLevelIntoLoop(int levelNumber);

} // namespace game
