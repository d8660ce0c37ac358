/*
 * Pays coins through the play scene's player data if there is any, otherwise straight into the
 * inventory record.
 */
#include "game/screens/ResultCoins.h"

#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveManager.h"

namespace game {

void ResultCoins::Add(float coins) {
    PlaySceneController* session = PlaySceneController::Instance();
    if (PlayerData* player = session != nullptr ? session->GetPlayerData() : nullptr)
        player->ChangeCoinValue(coins);
    else
        SaveManager::PlayerInventoryData().Coin += coins;
}

// Reads the record rather than PlayerData, so it also answers with no gameplay scene loaded.
float ResultCoins::Current() {
    return SaveManager::PlayerInventoryData().Coin;
}

} // namespace game
