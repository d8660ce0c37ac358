#pragma once
// The level's theme track: the current stage's character loops, silent until the crowd runs.

#include "game/audio/BopkinAudio.h"
#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackService.h"

namespace game {

/// Needs a BopkinAudio on its object (the crowd's controller holds the theme). Start loops the
/// stage character's normal clips at volume 0 and listens to "HorrorTheme", which restarts the
/// loop on the horror clips from the first one, leaving the volume as it was. OnDestroy takes
/// back its own listener only, so the other listeners of the level still hear the broadcast.
class ThemeMusic : public engine::Component {
public:
    /// The crowd started running: with music on the theme turns up over 0.01 s; with music off
    /// it stays silent for the rest of the level.
    void Play();
    const BopkinAudio::ClipList& AudioClips() const { return _audioClips; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnHorrorTheme(CallbackService& service);

    BopkinAudio::ClipList _audioClips;
    BopkinAudio::ClipList _horrorClips; // the stage character's horror loops, loaded at Start
    BopkinAudio* _bopkinAudio = nullptr;
    CallbackDisposable _horrorListener;
};

} // namespace game
