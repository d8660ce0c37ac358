#include "game/screens/LoseSceneChangePlayer.h"

#include "game/progression/SaveManager.h"
#include "game/screens/CharacterPictures.h"

namespace game {

void LoseSceneChangePlayer::OnEnable() {
    if (_applied)
        return;
    _applied = true;
    const engine::ui::Sprite picture =
        CharacterPictures::NormalSpriteOfStage(SaveManager::PlayerProgressData().GetCurrentStage());
    for (const auto& ref : images)
        if (engine::ui::Image* image = ref.Get()) {
            image->sprite = picture;
            // The scene tints the drawn silhouette; a real picture shows its own colours.
            if (!CharacterPictures::IsSilhouette(picture))
                image->color = engine::Color::White();
        }
}

} // namespace game
