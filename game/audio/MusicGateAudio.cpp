/*
 * Keeps a character's loops running silently on a BopkinAudio so that they can become audible in
 * time with the others. SetUp loads the clips, starts the normal ones at volume 0 and registers
 * both listeners. After that OnCrowdPassed only clears the waiting flag, and the sequence itself
 * raises the volume.
 */
#include "game/audio/MusicGateAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/CharacterMusic.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"
#include "game/progression/SaveManager.h"

namespace game {

namespace {
constexpr float FADE_SECONDS = 0.01f;

// "MusicGate_Bopper" -> "Bopper": the second piece between underscores.
std::string CharacterName(const std::string& objectID) {
    // In "MusicGate_Bopper_2" the underscores are at 9 and 16, so 16 - 9 - 1 = 6 characters are
    // taken: "Bopper". Without an underscore the name is empty.
    size_t first = objectID.find('_');
    if (first == std::string::npos)
        return {};
    size_t second = objectID.find('_', first + 1);
    return objectID.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
} // namespace

void MusicGateAudio::SetObjectID(const std::string& objectID) {
    _objectID = objectID;
    // Before Start the identifier is only stored, and Start's own SetUp uses it.
    if (_started)
        SetUp();
}

void MusicGateAudio::Start() {
    _started = true;
    SetUp();
}

void MusicGateAudio::SetUp() {
    const auto* character = CharacterMusic::ByName(CharacterName(_objectID));
    _clipNormal = character != nullptr ? CharacterMusic::LoadClips(character->clipNormal) : BopkinAudio::ClipList{};
    _clipHorror = character != nullptr ? CharacterMusic::LoadClips(character->clipHorror) : BopkinAudio::ClipList{};
    if (_audio == nullptr) {
        _audio = Owner().GetComponent<BopkinAudio>();
        if (_audio == nullptr)
            _audio = Owner().AddComponent<BopkinAudio>();
    }
    _audio->PlaySequence(_clipNormal, true);
    _audio->Source()->SetVolume(0.0f);
    // A second set-up (the data import) must not listen twice.
    _horrorListener.Dispose();
    _finishListener.Dispose();
    _horrorListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::HORROR_THEME, Callback<CallbackService&>(this, &MusicGateAudio::OnHorrorTheme));
    _finishListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::FINISH_STEP, Callback<CallbackService&>(this, &MusicGateAudio::OnFinish));
}

void MusicGateAudio::OnDestroy() {
    _horrorListener.Dispose();
    _finishListener.Dispose();
}

void MusicGateAudio::OnCrowdPassed() {
    // The player is null until SetUp has run.
    if (_audio != nullptr && SaveManager::PlayerSettingData().IsMusicOn)
        _audio->SetIsWaiting(false);
}

void MusicGateAudio::OnHorrorTheme(CallbackService&) {
    // PlaySequence ignores an empty list, so without this stop a character lacking horror clips
    // would go on with the normal ones. The volume is left alone, so a gate already heard stays
    // audible.
    _audio->StopSequence();
    _audio->PlaySequence(_clipHorror, true);
}

void MusicGateAudio::OnFinish(CallbackService&) { _audio->Source()->FadeVolume(0.0f, FADE_SECONDS); }

} // namespace game
