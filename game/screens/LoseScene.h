#pragma once
// The lose screen's scene.

namespace engine {
class Runtime;
}

namespace game {

/// Registers the scene "LoseScene" with `runtime`.
void RegisterLoseScene(engine::Runtime& runtime);

} // namespace game
