/*
 * Loads the character roster from its JSON resource and keeps it in a slot local to the current
 * runtime. Instance returns the kept roster or reads it, filling the slot only after a successful
 * parse, so a failed load is tried again on the next call.
 */
#include "game/progression/PlayerDataAsset.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
// The roster a runtime loaded, kept with that runtime.
struct LoadedRoster {
    std::shared_ptr<const PlayerDataAsset> asset;
};
} // namespace

const PlayerDataAsset* PlayerDataAsset::Instance() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt != nullptr)
        if (auto* loaded = rt->FindLocal<LoadedRoster>(); loaded != nullptr && loaded->asset)
            return loaded->asset.get();
    if (rt == nullptr || !rt->GetResources().HasJson("PlayerData")) {
        engine::Log::Error("The character roster resource \"PlayerData\" is missing");
        return nullptr;
    }
    auto json = rt->GetResources().LoadJson("PlayerData");
    if (!json)
        return nullptr;
    auto asset = std::make_shared<PlayerDataAsset>();
    if (!engine::ReadJson(*json, *asset, "PlayerData"))
        return nullptr;
    // The slot shares ownership, which keeps the returned raw pointer valid after this function
    // ends; don't hold that pointer across Reset.
    rt->Local<LoadedRoster>().asset = asset;
    return asset.get();
}

void PlayerDataAsset::Reset() {
    if (engine::Runtime* rt = engine::Runtime::Current())
        rt->SetLocal<LoadedRoster>(nullptr);
}

} // namespace game
