#pragma once
// The character roster: one entry per three-level stage, with the pictures and voice clips the
// screens, the boss and the music use.

#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace game {

/// Read-only content loaded from the resource "PlayerData". Pictures and clips are resource
/// paths; a picture that is not there yet shows the magenta placeholder.
class PlayerDataAsset {
public:
    /// One character (the roster entry of one stage).
    struct PlayerData {
        std::string name;
        std::string normalSprite; ///< picture in the normal theme (boss, lose screen, next character)
        std::string horrorSprite; ///< the same character in the horror theme
        std::string thumbnail;    ///< icon on the HUD's progress map
        std::vector<std::string> clipHorror; ///< voice sequence in the horror theme
        std::vector<std::string> clipNormal; ///< voice sequence in the normal theme
        template <class V>
        void Visit(V& v) {
            v("name", name);
            v("normalSprite", normalSprite);
            v("horrorSprite", horrorSprite);
            v("thumbnail", thumbnail);
            v("clipHorror", clipHorror);
            v("clipNormal", clipNormal);
        }
    };

    std::vector<PlayerData> data;
    template <class V>
    void Visit(V& v) {
        v("data", data);
    }

    /// The current runtime's roster, loaded from "PlayerData" on its first use in that runtime;
    /// null (with one error naming the resource) when it is missing. Needs a live
    /// engine::Runtime.
    static const PlayerDataAsset* Instance();
    /// Forgets the current runtime's loaded roster (a changed assets folder).
    static void Reset();
    const std::vector<PlayerData>& Data() const { return data; }
    /// The entry of a stage. Levels loop after the last authored one while the stage number
    /// keeps growing, so a stage past the roster wraps around instead of reading past its end.
    /// Inline: the roster's file checks read it without a runtime.
    const PlayerData* ForStage(int stage) const {
        if (data.empty())
            return nullptr;
        const long long n = static_cast<long long>(data.size());
        return &data[static_cast<size_t>(((stage % n) + n) % n)];
    }
};

} // namespace game
