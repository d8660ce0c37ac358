#pragma once
// The classic win screen's scene.

namespace engine {
class Runtime;
}

namespace game {

/// Registers the scene "WinClassicScene" with `runtime`.
void RegisterWinClassicScene(engine::Runtime& runtime);

} // namespace game
