/*
 * Registers one template, whose lambda builds an object with the player's data and the crowd
 * colours.
 */
#include "game/content/PlaySceneTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/content/CrowdColors.h"
#include "game/level/GamePlayScene.h"
#include "game/progression/PlayerData.h"

namespace game {

void RegisterPlaySceneTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(PLAYER_DATA_TEMPLATE, [](engine::Runtime& rt) {
        engine::GameObject* root = rt.GetWorld().CreateGameObject("PlayerData");
        // The materials are requested here, when a copy is built, not at registration.
        root->AddComponent<PlayerData>()->_stickmanColors = CreateCrowdColorMaterials();
        return root;
    });
}

} // namespace game
