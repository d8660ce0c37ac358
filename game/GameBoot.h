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
    std::string servicesProfile;    ///< stand-in services' profile; empty: the data folder's file, else "normal"
    std::string remoteConfigSource; ///< remote configuration template path or URL; empty: the shipped one
};

/// Registers every scene of the game, joins the outside services and loads the first scene;
/// false (with a logged error) when the requested start scene does not exist. The boot goes
/// on to the first level once the analytics services report their readiness, usable or not
/// (an unusable service must not keep the player out of the game).
bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options);

} // namespace game
