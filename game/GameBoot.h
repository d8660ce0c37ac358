#pragma once
// The game's runtime options, and registering its scenes with a runtime and queuing the first.

#include <string>

#include "engine/core/Runtime.h"

namespace game {

struct GameBootOptions {
    std::string dataDir;    ///< where saves and logs live; empty: the user data folder
    std::string startScene; ///< empty: the boot scene
};

/// The options every runtime of this game starts from: the studio and game names of the user
/// data folder, the window title and the game's assets folder. Runners add the command line's
/// choices (headless, seed); tests that load the game's levels use them as they are.
engine::RuntimeOptions GameRuntimeOptions();

/// Registers every scene of the game and loads the first; false (with a logged error) when
/// the requested start scene does not exist.
bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options);

} // namespace game
