#pragma once
// The audio side of a music gate: one character's loops, silent until the crowd passes, then
// heard from the next clip boundary.

#include <string>

#include "game/audio/BopkinAudio.h"
#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackService.h"

namespace game {

/// The gate's object identifier "MusicGate_<character>" names the character. Start (and
/// SetObjectID after the stage data is imported) loads the character's clip lists, loops the
/// normal ones at volume 0 and listens to "HorrorTheme" (restart on the horror clips, volume
/// and waiting flag kept) and "Finish" (fade to 0 over 0.01 s). OnDestroy takes back its own
/// listeners only.
class MusicGateAudio : public engine::Component {
public:
    void SetObjectID(const std::string& objectID);
    const std::string& ObjectID() const { return _objectID; }
    /// The crowd went through the gate: with music on the gate joins at the next clip boundary.
    void OnCrowdPassed();
    BopkinAudio* Audio() const { return _audio; }
    const BopkinAudio::ClipList& ClipNormal() const { return _clipNormal; }
    const BopkinAudio::ClipList& ClipHorror() const { return _clipHorror; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void OnHorrorTheme(CallbackService& service);
    void OnFinish(CallbackService& service);

    std::string _objectID;
    BopkinAudio::ClipList _clipNormal;
    BopkinAudio::ClipList _clipHorror;
    BopkinAudio* _audio = nullptr;
    bool _started = false;
    CallbackDisposable _horrorListener;
    CallbackDisposable _finishListener;
};

} // namespace game
