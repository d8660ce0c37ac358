#pragma once
// The splash scene's look: background, the game's title and the loading bar.

#include <functional>

namespace engine {
class Runtime;
}

namespace game {

/// Registers the scene "Main" with `runtime`; `onRecordsLoaded` is handed to its controller
/// (see MainController::onRecordsLoaded).
void RegisterMainScene(engine::Runtime& runtime, std::function<void()> onRecordsLoaded);

} // namespace game
