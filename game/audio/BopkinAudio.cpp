/*
 * Plays a clip list as a coroutine on one audio source, a new list replacing the running one.
 * Callers clear the waiting flag at any time, and the coroutine looks at it only when a clip's
 * length has passed. It then fades the volume up and sets the flag again, so each request is
 * served once.
 */
#include "game/audio/BopkinAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
constexpr float TURN_UP_SECONDS = 0.01f;
}

void BopkinAudio::Awake() { Source(); }

// Looked up on demand, so other components can use the source before Awake has run here.
engine::AudioSource* BopkinAudio::Source() {
    if (_audioSource == nullptr) {
        _audioSource = Owner().GetComponent<engine::AudioSource>();
        if (_audioSource == nullptr) {
            _audioSource = Owner().AddComponent<engine::AudioSource>();
            _audioSource->SetPlayOnAwake(false);
        }
    }
    return _audioSource;
}

void BopkinAudio::PlaySequence(const ClipList& clips, bool isLoop) {
    if (clips.empty())
        return;
    if (_playSequenceCoroutine.Running())
        StopCoroutine(_playSequenceCoroutine);
    _stopRequested = false;
    _playSequenceCoroutine = StartCoroutine(Sequence(clips, isLoop));
}

void BopkinAudio::StopSequence() {
    _stopRequested = true;
    Source()->Stop();
    if (_playSequenceCoroutine.Running())
        StopCoroutine(_playSequenceCoroutine);
    _playSequenceCoroutine = {};
}

// The list is taken by value because the coroutine outlives the call; a reference could dangle
// during a wait.
engine::Coroutine BopkinAudio::Sequence(ClipList clips, bool isLoop) {
    bool playedAny = true;
    do {
        playedAny = false;
        for (const auto& clip : clips) {
            if (_stopRequested)
                co_return;
            if (!clip || clip->IsEmpty())
                continue;
            playedAny = true;
            engine::AudioSource* source = Source();
            source->SetClip(clip);
            source->Play();
            co_await engine::WaitForSeconds(clip->Length());
            // With clips of 4 s, a flag cleared at 5 s is acted on at 8 s, when the second clip
            // ends.
            if (!_isWaiting) {
                source->FadeVolume(1.0f, TURN_UP_SECONDS);
                _isWaiting = true;
            }
        }
        // A list of nothing but missing clips would otherwise spin without ever waiting.
    } while (isLoop && !_stopRequested && playedAny);
    _playSequenceCoroutine = {};
}

} // namespace game
