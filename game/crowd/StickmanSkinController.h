#pragma once
// The character picture over the crowd (or the boss), swapped for its horror version when the
// level turns horror.

#include <string>

#include "engine/core/Component.h"
#include "game/core/CallbackDisposable.h"
#include "game/core/CallbackService.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

/// Start picks the roster entry of the current stage (the next stage's for a boss), shows its
/// horror picture if the play session is already horror, else its normal one, and listens to
/// "HorrorTheme" (show the horror picture). Pictures come from GamePictures (the SVG sources);
/// when one is missing or broken (logged once) the renderer keeps what it had and
/// `ShownPicture` still tells which one is meant. OnDestroy takes back its own listener only.
class StickmanSkinController : public engine::Component {
public:
    engine::SpriteRenderer* spriteRenderer = nullptr;
    bool isBoss = false;

    /// Resource path of the picture shown, empty before Start or without a roster.
    const std::string& ShownPicture() const { return _shownPicture; }

    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool horror);
    void OnHorrorTheme(CallbackService& service);

    std::string _shownPicture;
    CallbackDisposable _horrorListener;
};

} // namespace game
