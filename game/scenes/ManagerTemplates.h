#pragma once
// The screen stack's own templates under "ScenesManager": the manager object and the
// persistent event system.

#include <string>

namespace engine {
class Resources;
}

namespace game {

/// Template paths.
std::string ManagerObjectTemplatePath();
std::string PersistentEventSystemTemplatePath();
/// Registers the two templates unless templates are already registered at those paths (a
/// designer's own versions win).
void RegisterManagerTemplates(engine::Resources& resources);

} // namespace game
