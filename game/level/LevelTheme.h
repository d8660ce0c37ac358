#pragma once
// The seam through which a built level gets its theme: which of the four themes a level wears,
// and the dresser that applies it (registered by the game's content, which knows the scenery).

#include <functional>

#include "game/core/Singleton.h"

namespace game {

class LevelMaker;

/// Static entry points over the current runtime's theme dresser. LevelMaker::SetUp calls Apply
/// once the road, the ending and the track objects stand, so the dresser can measure the road.
/// With no dresser set a level keeps its authored look.
class LevelTheme {
public:
    /// Dresses the level `level` just built by `maker`.
    using Dresser = std::function<void(LevelMaker& maker, int level)>;

    static void SetDresser(Dresser dresser) { Slot::Instance().dresser = std::move(dresser); }
    static bool HasDresser() { return static_cast<bool>(Slot::Instance().dresser); }
    static void Apply(LevelMaker& maker, int level);

    /// The theme of a level: LEVELS_PER_THEME() consecutive levels share one, the
    /// MAX_THEME_DATA themes repeat in order (levels 1-6 theme 0, 7-12 theme 1, ..., 25-30
    /// theme 0 again). Levels below 1 use theme 0.
    static int ThemeIndex(int level);

private:
    struct Slot : Singleton<Slot> {
        Dresser dresser;
    };
};

} // namespace game
