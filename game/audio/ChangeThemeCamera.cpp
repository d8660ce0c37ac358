/*
 * Recolours a camera's background on the horror broadcast, listening from Start until OnDestroy.
 */
#include "game/audio/ChangeThemeCamera.h"

#include "engine/render/Camera.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"

namespace game {

void ChangeThemeCamera::Start() {
    _horrorListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::HORROR_THEME, Callback<CallbackService&>(this, &ChangeThemeCamera::OnHorrorTheme));
}

void ChangeThemeCamera::OnDestroy() { _horrorListener.Dispose(); }

void ChangeThemeCamera::OnHorrorTheme(CallbackService&) {
    // The camera is optional: with none set, the broadcast is ignored.
    if (m_Camera != nullptr)
        m_Camera->backgroundColor = _color;
}

} // namespace game
