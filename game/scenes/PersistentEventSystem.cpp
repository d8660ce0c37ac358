#include "game/scenes/PersistentEventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace game {

void PersistentEventSystem::Awake() {
    engine::Runtime& runtime = GetRuntime();
    runtime.Scenes().DontDestroyOnLoad(&Owner());
    engine::ui::UiSystem::Install(runtime);
}

} // namespace game
