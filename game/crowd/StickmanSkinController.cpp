#include "game/crowd/StickmanSkinController.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/image/PngFile.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/core/ServicesDispatch.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/SaveManager.h"

namespace game {

void StickmanSkinController::Start() {
    const PlaySceneController* session = PlaySceneController::Instance();
    Show(session != nullptr && session->IsHorror());
    _horrorListener = ServicesDispatch::Add<CallbackService>(
        MusicBroadcasts::HORROR_THEME, Callback<CallbackService&>(this, &StickmanSkinController::OnHorrorTheme));
}

void StickmanSkinController::OnDestroy() { _horrorListener.Dispose(); }

void StickmanSkinController::OnHorrorTheme(CallbackService&) { Show(true); }

void StickmanSkinController::Show(bool horror) {
    const PlayerDataAsset* roster = PlayerDataAsset::Instance();
    if (roster == nullptr)
        return;
    // A boss wears the character the player meets at the next stage.
    int stage = SaveManager::PlayerProgressData().GetCurrentStage() + (isBoss ? 1 : 0);
    const PlayerDataAsset::PlayerData* entry = roster->ForStage(stage);
    if (entry == nullptr)
        return;
    _shownPicture = horror ? entry->horrorSprite : entry->normalSprite;
    if (spriteRenderer == nullptr || _shownPicture.empty())
        return;
    std::optional<std::filesystem::path> file = GetRuntime().GetResources().Resolve(_shownPicture, ".png");
    std::error_code missing;
    if (!file || !std::filesystem::is_regular_file(*file, missing))
        return;
    auto picture = std::make_shared<engine::Image>();
    std::string error;
    if (engine::PngFile::Read(file->string(), *picture, error))
        spriteRenderer->sprite = picture;
}

} // namespace game
