#pragma once
// The side screens' scenes: the settings panel, the policy, the notice, the no-internet
// screen and the two empty starting points for new screens.

namespace engine {
class Runtime;
}

namespace game {

/// Registers "Setting", "Policy", "Notice", "NoInternet", "Template" and "PopupTemplate".
/// Each screen's content sits in a panel kept inside the screen's safe area.
void RegisterSideScreenScenes(engine::Runtime& runtime);

} // namespace game
