#include "game/progression/PlayerDataAsset.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace game {

const PlayerDataAsset* PlayerDataAsset::Instance() {
    if (_instance)
        return _instance.get();
    engine::Runtime* rt = engine::Runtime::Current();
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
    _instance = asset;
    return _instance.get();
}

const PlayerDataAsset::PlayerData* PlayerDataAsset::ForStage(int stage) const {
    if (data.empty())
        return nullptr;
    int n = static_cast<int>(data.size());
    int index = ((stage % n) + n) % n;
    return &data[static_cast<size_t>(index)];
}

} // namespace game
