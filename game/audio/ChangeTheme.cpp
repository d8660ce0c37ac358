/*
 * Forwards the horror broadcast to the scene's configured actions, listening from Start until
 * OnDestroy disposes the listener, which is bound to this component's address.
 */
#include "game/audio/ChangeTheme.h"

#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"

namespace game {

void ChangeTheme::Start() {
    _horrorListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::HORROR_THEME, Callback<CallbackService&>(this, &ChangeTheme::OnHorrorTheme));
}

void ChangeTheme::OnDestroy() { _horrorListener.Dispose(); }

void ChangeTheme::OnHorrorTheme(CallbackService&) { changeThemeEvent.Invoke(); }

} // namespace game
