#pragma once
// The boss win screen's scene.

namespace engine {
class Runtime;
}

namespace game {

/// Registers the scene "WinBossScene" with `runtime`.
void RegisterWinBossScene(engine::Runtime& runtime);

} // namespace game
