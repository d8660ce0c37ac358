#include "game/scenes/ActivateManagerCameraOnDestroy.h"

#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"

namespace game {

void ActivateManagerCameraOnDestroy::OnDestroy() {
    // Never spawns a manager: at engine shutdown the manager may already be gone.
    if (ManagerObject* manager = Manager::ExistingObject())
        manager->ToggleBackgroundCamera(true);
}

} // namespace game
