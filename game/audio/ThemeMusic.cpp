#include "game/audio/ThemeMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/CharacterMusic.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"
#include "game/progression/SaveManager.h"

namespace game {

namespace {
constexpr float TURN_UP_SECONDS = 0.01f;
}

void ThemeMusic::Start() {
    _bopkinAudio = Owner().GetComponent<BopkinAudio>();
    if (_bopkinAudio == nullptr)
        _bopkinAudio = Owner().AddComponent<BopkinAudio>();
    if (const auto* character = CharacterMusic::ForCurrentStage()) {
        _audioClips = CharacterMusic::LoadClips(character->clipNormal);
        // Decoded now, not in the frame of the switch: that frame starts every source's first
        // horror clip on the frame clock, and a long frame would cut those clips short.
        _horrorClips = CharacterMusic::LoadClips(character->clipHorror);
    }
    _bopkinAudio->PlaySequence(_audioClips, true);
    _bopkinAudio->Source()->SetVolume(0.0f);
    _horrorListener = ServicesDispatch::Add<CallbackService>(MusicBroadcasts::HORROR_THEME,
                                                             Callback<CallbackService&>(this, &ThemeMusic::OnHorrorTheme));
}

void ThemeMusic::OnDestroy() { _horrorListener.Dispose(); }

void ThemeMusic::Play() {
    if (_bopkinAudio != nullptr && SaveManager::PlayerSettingData().IsMusicOn)
        _bopkinAudio->Source()->FadeVolume(1.0f, TURN_UP_SECONDS);
}

void ThemeMusic::OnHorrorTheme(CallbackService&) {
    _audioClips = _horrorClips;
    _bopkinAudio->StopSequence();
    _bopkinAudio->PlaySequence(_audioClips, true);
}

} // namespace game
