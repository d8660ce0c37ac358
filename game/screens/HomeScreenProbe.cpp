/*
 * Answers whether the home screen can be used right now by checking the runtime, the play scene,
 * the fade shield and the overlay's state in turn, with the costly object search left until last.
 */
#include "game/screens/HomeScreenProbe.h"

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "game/level/PlaySceneController.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"
#include "game/screens/PlaySceneUIController.h"

namespace game {

bool HomeScreenProbe::IsInteractive() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr || PlaySceneController::Instance() == nullptr)
        return false;
    if (const ManagerObject* manager = Manager::ExistingObject(); manager != nullptr && manager->m_ShieldActive)
        return false;
    const auto* ui = runtime->GetWorld().FindObjectOfType<PlaySceneUIController>();
    // The null test matters: without it, an overlay with neither a current state nor a main menu
    // state would compare equal and pass for the home screen.
    return ui != nullptr && ui->CurrentState() != nullptr && ui->CurrentState() == ui->_mainMenuState.Get();
}

} // namespace game
