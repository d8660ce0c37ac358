#pragma once
// The full-screen picture that darkens the whole view around a change of the main screen.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace game {

/// Sits on the manager's top canvas next to its Image. Both fades run on real time (a change
/// of screen must finish while the game's time scale is 0) and linearly, so the colour after
/// t seconds of a d-second fade is exactly the t/d blend.
class SceneTransitionShield : public engine::Component {
public:
    engine::Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::ui::Image> image;

    /// Shows the picture at startColor and tweens it to endColor over `seconds`.
    void FadeOut(float seconds);
    /// Shows the picture at endColor, tweens it to startColor over `seconds`, then hides it.
    void FadeIn(float seconds);
    /// Stops any fade and hides the picture.
    void HideNow();
    bool IsShown() const;
    engine::Color CurrentColor() const;

private:
    void Fade(const engine::Color& from, const engine::Color& to, float seconds, bool hideAtEnd);
    engine::TweenHandle _tween;
};

} // namespace game
