#pragma once
// Finds a character's music in the roster and loads its clips.

#include <string>
#include <vector>

#include "game/audio/BopkinAudio.h"
#include "game/progression/PlayerDataAsset.h"

namespace game {

/// Roster clips are paths under "Sound/" ("Characters/Bopper_Normal_1"). Needs a live runtime.
class CharacterMusic {
public:
    /// The roster entry of the saved progress's current stage, or null without a roster.
    static const PlayerDataAsset::PlayerData* ForCurrentStage();
    /// The first entry named exactly `name`, or null (the caller then has no clips).
    static const PlayerDataAsset::PlayerData* ByName(const std::string& name);
    /// The clips of `paths` in order; a clip that is missing stays as an empty entry, which a
    /// sequence skips.
    static BopkinAudio::ClipList LoadClips(const std::vector<std::string>& paths);
};

} // namespace game
