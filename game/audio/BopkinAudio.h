#pragma once
// Plays a list of clips one after another on its object's source, and turns the source up at
// a clip boundary when asked, so music that joins late falls in on the beat.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {
class AudioSource;
}

namespace game {

/// The sequence starts each clip, waits its length in game time and goes on with the next
/// (round again when looping); empty entries are skipped. Clearing IsWaiting does not touch the
/// volume at once: when the clip now sounding ends, the source fades to 1 over 0.01 s, so its
/// next clip starts audible at the same moment as the sources already heard (sequences started
/// in one frame over clips of one length keep common boundaries).
///
/// Hooks: Awake takes the object's AudioSource (adding one when it has none). The sequence
/// stops with the component.
class BopkinAudio : public engine::Component {
public:
    using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

    /// Replaces the running sequence at once (the clip sounding is not cut, the new one takes
    /// the source). An empty list changes nothing: the running sequence goes on.
    void PlaySequence(const ClipList& clips, bool isLoop);
    /// Stops the source and the sequence.
    void StopSequence();
    bool IsWaiting() const { return _isWaiting; }
    void SetIsWaiting(bool waiting) { _isWaiting = waiting; }
    bool IsSequenceRunning() const { return _playSequenceCoroutine.Running(); }
    engine::AudioSource* Source();

    void Awake() override;

private:
    engine::Coroutine Sequence(ClipList clips, bool isLoop);

    engine::AudioSource* _audioSource = nullptr;
    engine::CoroutineHandle _playSequenceCoroutine;
    bool _stopRequested = false;
    bool _isWaiting = true;
};

} // namespace game
