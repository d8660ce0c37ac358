#pragma once
// Everything the game registers with a runtime before its first frame: templates, loaders and
// scenes.

namespace engine {
class Runtime;
}

namespace game {

/// Registers the road, ending and crowd templates, the audio clip loader, and the scenes
/// "Loading", "GamePlayScene", the result screens "WinClassicScene", "WinBossScene" and
/// "LoseScene", the side screens "Setting", "Policy", "Notice", "NoInternet" (and the
/// "Template" / "PopupTemplate" starting points), the level viewer "LevelEditor", the toast
/// template, and the renderer's test scene "RenderTest". Safe to call once per runtime.
void RegisterGameContent(engine::Runtime& runtime);

} // namespace game
