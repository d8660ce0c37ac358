#pragma once
// The themes' bosses and castles, registered as templates: each theme names a first and a
// second boss ("Bosses/<name>": the dress a boss wears) and their castles ("Castles/<name>":
// the keep behind the boss, flying the banner of the character the boss stands for).

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

/// Registers every "Bosses/..." and "Castles/..." template. A dress is a ThemeBossLook root with
/// its headgear as children, made for a head whose top is ThemeBossLook::HEAD_TOP high and a
/// boss facing +z; a castle stands on y = 0 with its gate facing -z, about 30 units wide and 20
/// high, its banner a StickmanSkinController picture.
void RegisterThemeBossTemplates(engine::Resources& resources);
/// The names registered, for tests that walk every one.
std::vector<std::string> ThemeBossTemplatePaths();
std::vector<std::string> ThemeCastleTemplatePaths();

} // namespace game
