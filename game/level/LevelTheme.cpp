#include "game/level/LevelTheme.h"

#include <algorithm>

#include "game/core/GameConstants.h"

namespace game {

void LevelTheme::Apply(LevelMaker& maker, int level) {
    // A copy: a dresser that replaces itself while it runs must not pull the ground away.
    Dresser dresser = Slot::Instance().dresser;
    if (dresser)
        dresser(maker, level);
}

int LevelTheme::ThemeIndex(int level) {
    // A remote value of 0 or less would divide by zero; one level per theme is the least.
    const int perTheme = std::max(1, GameConstants::LEVELS_PER_THEME());
    const int index = (level - 1) / perTheme;
    if (index < 0 || level < 1)
        return 0;
    return index % GameConstants::MAX_THEME_DATA;
}

} // namespace game
