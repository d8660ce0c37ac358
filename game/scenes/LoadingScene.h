#pragma once
// The loading screen's scene: background colour, title and progress bar.

namespace engine {
class Runtime;
}

namespace game {

/// Registers the scene "Loading" with `runtime`.
void RegisterLoadingScene(engine::Runtime& runtime);

} // namespace game
