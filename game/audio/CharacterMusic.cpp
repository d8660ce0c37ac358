/*
 * Turns a stage or a character name into a roster entry, and that entry's paths into the clip list
 * that BopkinAudio plays.
 */
#include "game/audio/CharacterMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/progression/SaveManager.h"

namespace game {

const PlayerDataAsset::PlayerData* CharacterMusic::ForCurrentStage() {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    return roster != nullptr ? roster->ForStage(SaveManager::PlayerProgressData().GetCurrentStage()) : nullptr;
}

// A linear scan, so with duplicate names the earlier entry wins.
const PlayerDataAsset::PlayerData* CharacterMusic::ByName(const std::string& name) {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    if (roster == nullptr)
        return nullptr;
    for (const auto& entry : roster->Data())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

BopkinAudio::ClipList CharacterMusic::LoadClips(const std::vector<std::string>& paths) {
    BopkinAudio::ClipList clips;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
        return clips;
    // Nothing is filtered out, so clip i belongs to path i. "Characters/Bopper_Normal_1" is loaded
    // from "Sound/Characters/Bopper_Normal_1".
    for (const std::string& path : paths)
        clips.push_back(runtime->GetResources().Load<engine::AudioClip>("Sound/" + path));
    return clips;
}

} // namespace game
