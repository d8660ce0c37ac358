#pragma once
// The game's runtime options, and registering its scenes with a runtime and queuing the first.

#include <string>

#include "engine/core/Runtime.h"

namespace game {

struct GameBootOptions {
    std::string dataDir;    ///< where saves and logs live; empty: the user data folder
    std::string startScene; ///< empty: the boot scene
    std::string servicesProfile;    ///< stand-in services' profile; empty: the data folder's file, else "normal"
    std::string remoteConfigSource; ///< remote configuration template path or URL; empty: the shipped one
    std::string adsProfile;         ///< ad-mediation stand-in's profile; empty: the data folder's file, else "fill"
    int startLevel = -1;            ///< >= 0: the first gameplay scene plays this level as given (no loop)
};

/// The options every runtime of this game starts from: the studio and game names of the user
/// data folder, the window title, the game's assets folder and, after it, the build's folder of
/// rendered assets (the clips under "Sound/"). Runners add the command line's
/// choices (headless, seed); tests that load the game's levels use them as they are.
engine::RuntimeOptions GameRuntimeOptions();

/// Registers every scene of the game, adds the device layer (data folder, reachability, links;
/// unless one was added before) with the daily error log, the connectivity checker, joins the
/// outside services and loads the first scene;
/// false (with a logged error) when the requested start scene does not exist. The boot goes
/// on to the first level once the analytics services report their readiness, usable or not
/// (an unusable service must not keep the player out of the game).
bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options);

} // namespace game
