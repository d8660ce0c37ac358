// Any bytes as the stored text of each of the four saved records, read the way SaveManager
// reads one (strictly: a member that does not fit is damage). A text that reads must hold
// values the game can work with, and must write back as a text that reads to the same record,
// so a load and the next save never lose or change what the player had.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/progression/SaveManager.h"

namespace {

template <class T>
void RoundTrip(std::string_view text, const char* key) {
    T record;
    if (!engine::ReadJsonText(text, record, key, engine::JsonReadMode::Strict))
        return;
    const std::string written = engine::WriteJsonText(record);
    T again;
    if (!engine::ReadJsonText(written, again, key, engine::JsonReadMode::Strict))
        __builtin_trap(); // the next load would find the player's own save damaged
    if (engine::WriteJsonText(again) != written)
        __builtin_trap(); // a save and a load changed the record
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using game::SaveManager;
    RoundTrip<SaveManager::PlayerProgress>(text, "PlayerProgress");
    RoundTrip<SaveManager::PlayerUpgrades>(text, "PlayerUpgrades");
    RoundTrip<SaveManager::PlayerInventory>(text, "PlayerInventory");
    RoundTrip<SaveManager::PlayerSetting>(text, "PlayerSetting");

    // What the game derives from a progress it loads (it loads only one in range), and the
    // steps a level's end takes from it, which must leave a progress it loads again.
    SaveManager::PlayerProgress progress;
    if (engine::ReadJsonText(text, progress, "PlayerProgress", engine::JsonReadMode::Strict) &&
        progress.InRange()) {
        volatile int stage = progress.GetCurrentStage();
        volatile bool boss = progress.IsBossFight();
        (void)stage;
        (void)boss;
        SaveManager::PlayerProgress lost = progress;
        lost.CountLoss();
        SaveManager::PlayerProgress won = progress;
        won.AdvanceAfterWin(progress.UnlockedLevel);
        if (!lost.InRange() || !won.InRange() || won.UnlockedLevel < progress.UnlockedLevel)
            __builtin_trap();
    }
    return 0;
}
