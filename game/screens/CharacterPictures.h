#pragma once
// The pictures of the roster's characters on the result screens, with a drawn silhouette for
// every character whose picture is not in the assets yet.

#include <string>

#include "engine/ui/Sprite.h"
#include "game/progression/PlayerDataAsset.h"

namespace game {

/// A picture is the PNG file `<assets>/<resource path>.png`; read once per runtime and path.
class CharacterPictures {
public:
    /// Size in pixels of the drawn silhouette, which is also its native size in canvas units.
    static constexpr int SILHOUETTE_WIDTH = 300;
    static constexpr int SILHOUETTE_HEIGHT = 450;

    /// The picture at `resourcePath`, or the white silhouette of a figure when there is none
    /// (an unreadable file logs one error). The sprite's name is `resourcePath` either way, so
    /// what a screen shows can be checked without the art.
    static engine::ui::Sprite Load(const std::string& resourcePath);
    /// The `normalSprite` picture of the roster entry of `stage` (wrapping past the roster's
    /// end); the silhouette, named "", without a roster.
    static engine::ui::Sprite NormalSpriteOfStage(int stage);
    /// Whether `sprite` is the drawn silhouette rather than a picture file.
    static bool IsSilhouette(const engine::ui::Sprite& sprite);
};

} // namespace game
