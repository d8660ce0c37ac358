#pragma once
// Show and hide animation of a screen: a fade of its canvas group and an optional pop of a
// panel, played on real time so screens animate while the game is paused for an ad.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

/// Put it on a screen (or an authored shield) and point the controller's sceneAnimation (or
/// m_Shield) at it. Either target may be left empty; with neither, Show and Hide finish at
/// once. A new Show or Hide replaces the one running; the callback of the replaced one is
/// not called. Destroying the component ends its tweens without their callbacks.
class SceneAnimation : public engine::Component {
public:
    /// Faded from 0 to 1 on Show, back to 0 on Hide.
    engine::Ref<engine::ui::CanvasGroup> group;
    /// Scaled from popScale to 1 on Show, back on Hide.
    engine::Ref<engine::GameObject> panel;
    float popScale = 0.85f;
    /// Seconds of real time of each animation.
    float duration = 0.25f;
    engine::Ease showEase = engine::Ease::OutBack;
    engine::Ease hideEase = engine::Ease::InQuad;

    /// Plays the show animation, then calls onEndShow (at once when there is nothing to play).
    virtual void Show(std::function<void()> onEndShow);
    /// Plays the hide animation, then calls onEndHide (at once when there is nothing to play).
    virtual void Hide(std::function<void()> onEndHide);
    bool IsPlaying() const { return _playing; }

private:
    void Play(bool show, std::function<void()> onEnd);

    bool _playing = false;
    int _generation = 0; // bumps on every Play, so a replaced animation's callback is dropped
};

} // namespace game
