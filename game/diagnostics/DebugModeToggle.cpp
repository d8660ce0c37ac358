#include "game/diagnostics/DebugModeToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/diagnostics/DebugManager.h"

namespace game {

void DebugModeToggle::Start() {
    engine::Ref<DebugModeToggle> self(this);
    if (uiType == InteractType::Toggle) {
        if (auto* toggle = Owner().GetComponent<engine::ui::Toggle>()) {
            toggle->SetIsOnWithoutNotify(DebugManager::DebugModeActive());
            toggle->onValueChanged.AddListener([self](bool on) {
                if (DebugModeToggle* me = self.Get())
                    me->ToggleDebugMode(on);
            });
        }
    } else if (uiType == InteractType::Button) {
        if (auto* button = Owner().GetComponent<engine::ui::Button>())
            button->onClick.AddListener([self] {
                if (DebugModeToggle* me = self.Get())
                    me->ToggleDebugMode();
            });
    }
}

void DebugModeToggle::ToggleDebugMode() { DebugManager::SetDebugModeActive(!DebugManager::DebugModeActive()); }

void DebugModeToggle::ToggleDebugMode(bool active) { DebugManager::SetDebugModeActive(active); }

} // namespace game
