#pragma once
// The pictures of the roster's characters as UI sprites for the screens, with a drawn
// silhouette standing in for a picture that is missing or cannot be drawn.

#include <string>

#include "engine/ui/Sprite.h"
#include "game/progression/PlayerDataAsset.h"

namespace game {

/// Pictures come from GamePictures (the SVG sources under the assets folder, drawn once per
/// runtime and path); a missing or broken one has been logged there and shows the silhouette.
class CharacterPictures {
public:
    /// Size in pixels of the drawn silhouette, which is also its native size in canvas units.
    static constexpr int SILHOUETTE_WIDTH = 300;
    static constexpr int SILHOUETTE_HEIGHT = 450;

    /// The picture at `resourcePath`, or the white silhouette of a figure when there is none
    /// (logged once per path). The sprite's name is `resourcePath` either way, so what a
    /// screen shows can be checked by name.
    static engine::ui::Sprite Load(const std::string& resourcePath);
    /// The `normalSprite` picture of the roster entry of `stage` (wrapping past the roster's
    /// end); the silhouette, named "", without a roster.
    static engine::ui::Sprite NormalSpriteOfStage(int stage);
    /// The `thumbnail` picture of the roster entry of `stage`, likewise.
    static engine::ui::Sprite ThumbnailOfStage(int stage);
    /// Whether `sprite` is the drawn silhouette rather than a picture file.
    static bool IsSilhouette(const engine::ui::Sprite& sprite);
};

} // namespace game
