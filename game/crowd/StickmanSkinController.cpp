/*
 * Picks a character picture from the roster by saved stage and horror flag, and hands it to a
 * sprite renderer. Start and the horror broadcast both go through Show, which reads the stage
 * afresh each time. Once horror is shown, nothing here switches back to the normal picture.
 */
#include "game/crowd/StickmanSkinController.h"

#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/GamePictures.h"
#include "game/progression/SaveManager.h"

namespace game {

// Without a play session the normal picture is shown.
void StickmanSkinController::Start() {
    const PlaySceneController* session = PlaySceneController::Instance();
    Show(session != nullptr && session->IsHorror());
    _horrorListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::HORROR_THEME, Callback<CallbackService&>(this, &StickmanSkinController::OnHorrorTheme));
}

void StickmanSkinController::OnDestroy() { _horrorListener.Dispose(); }

void StickmanSkinController::OnHorrorTheme(CallbackService&) { Show(true); }

// With the saved stage at 4, a boss looks up stage 5 and the crowd stage 4.
void StickmanSkinController::Show(bool horror) {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    if (roster == nullptr)
        return;
    // A boss wears the character the player meets at the next stage.
    int stage = SaveManager::PlayerProgressData().GetCurrentStage() + (isBoss ? 1 : 0);
    const PlayerDataAsset::PlayerData* entry = roster->ForStage(stage);
    if (entry == nullptr)
        return;
    // Recorded before the renderer check, so ShownPicture answers even when there is nothing to
    // draw on.
    _shownPicture = horror ? entry->horrorSprite : entry->normalSprite;
    if (spriteRenderer == nullptr || _shownPicture.empty())
        return;
    // A missing or broken picture has been logged once; the renderer keeps what it showed.
    if (std::shared_ptr<const engine::Image> picture = GamePictures::Load(_shownPicture))
        spriteRenderer->sprite = std::const_pointer_cast<engine::Image>(picture);
}

} // namespace game
