#pragma once
// Registers the game's scenes with a runtime and queues the first one.

#include <string>

namespace engine {
class Runtime;
}

namespace game {

struct GameBootOptions {
    std::string dataDir;    ///< where saves and logs live; empty: the user data folder
    std::string startScene; ///< empty: the boot scene
};

/// Registers every scene of the game and loads the first; false (with a logged error) when
/// the requested start scene does not exist.
bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options);

} // namespace game
