// The character picture over the crowd and the boss follows the theme.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"
#include "game/crowd/StickmanSkinController.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/SaveManager.h"

namespace {

TEST(StickmanSkin, CrowdAndBossShowTheirStagesCharacterAndTurnHorror) {
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::SaveManager::SetStore(&store);
    game::SaveManager::PlayerProgressData().UnlockedLevel = 4; // stage 1
    auto* crowd = rt.GetWorld().CreateGameObject("Crowd")->AddComponent<game::StickmanSkinController>();
    auto* boss = rt.GetWorld().CreateGameObject("Boss")->AddComponent<game::StickmanSkinController>();
    // Set before the first frame, so the picture is chosen with the boss role in place. With level
    // 4 unlocked the crowd takes roster entry 1, and the boss the entry after it.
    boss->isBoss = true;
    rt.Frame(1.0f / 60.0f);
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    EXPECT_EQ(crowd->ShownPicture(), roster[1].normalSprite);
    EXPECT_EQ(boss->ShownPicture(), roster[2].normalSprite);
    // No frame runs before the checks: the pictures change inside the broadcast itself.
    game::ServicesDispatch::Execute<game::CallbackService>(game::MusicBroadcasts::HORROR_THEME);
    EXPECT_EQ(crowd->ShownPicture(), roster[1].horrorSprite);
    EXPECT_EQ(boss->ShownPicture(), roster[2].horrorSprite);
    // The store is a local of this test, so the save manager has to let go of its address before
    // it is destroyed.
    game::SaveManager::SetStore(nullptr);
}

} // namespace
