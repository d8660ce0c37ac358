#pragma once
// The level viewer's scene: the level maker, a free camera over the road and the panel with
// the level number, its keypad and the Load and Play buttons.

namespace engine {
class Runtime;
}

namespace game {

/// Registers "LevelEditor".
void RegisterLevelEditorScene(engine::Runtime& runtime);

} // namespace game
