/*
 * Adds the horror switch to the music gate's own entry handling: the session flag is set first, so
 * listeners to the broadcast already find it on.
 */
#include "game/track/BlackGate.h"

#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"
#include "game/level/PlaySceneController.h"

namespace game {

void BlackGate::OnEnterTheGate(IPlayerCrowd& character) {
    MusicGate::OnEnterTheGate(character);
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->SetIsHorror(true);
    ServicesDispatch::Execute<CallbackService>(HORROR_THEME);
}

} // namespace game
