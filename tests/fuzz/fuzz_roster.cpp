// Any bytes as the character roster ("PlayerData"), read the way the roster loads: JSON text,
// then the record (tolerantly). Every stage number the game can ask for (levels grow without
// bound, and a damaged save may hold any level) finds an entry or none, never one out of the
// list; and the roster writes back as a text that reads to the same roster.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/progression/PlayerDataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    game::PlayerDataAsset roster;
    if (!engine::ReadJsonText(std::string_view(reinterpret_cast<const char*>(data), size), roster,
                              "PlayerData"))
        return 0;
    for (int stage : {0, 1, 13, 14, -1, INT_MAX, INT_MIN, INT_MIN + 1}) {
        const auto* entry = roster.ForStage(stage);
        if (roster.Data().empty() != (entry == nullptr))
            __builtin_trap();
        if (entry != nullptr &&
            (entry < roster.Data().data() || entry >= roster.Data().data() + roster.Data().size()))
            __builtin_trap();
    }
    const std::string written = engine::WriteJsonText(roster);
    game::PlayerDataAsset again;
    if (!engine::ReadJsonText(written, again, "PlayerData") || engine::WriteJsonText(again) != written)
        __builtin_trap();
    return 0;
}
