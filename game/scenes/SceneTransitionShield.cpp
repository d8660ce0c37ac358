/*
 * Drives a full-screen image between two colours, one fade at a time. FadeOut and FadeIn run the
 * same Fade with the colours swapped, and only FadeIn deactivates the image's object when it ends.
 * They share one tween handle, so a new fade or HideNow first stops the fade in progress.
 */
#include "game/scenes/SceneTransitionShield.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void SceneTransitionShield::FadeOut(float seconds) {
    Fade(startColor, endColor, seconds, false);
}

void SceneTransitionShield::FadeIn(float seconds) {
    Fade(endColor, startColor, seconds, true);
}

void SceneTransitionShield::HideNow() {
    _tween.Kill();
    if (engine::ui::Image* picture = image.Get())
        picture->Owner().SetActive(false);
}

bool SceneTransitionShield::IsShown() const {
    engine::ui::Image* picture = image.Get();
    return picture != nullptr && picture->Owner().ActiveInHierarchy();
}

engine::Color SceneTransitionShield::CurrentColor() const {
    engine::ui::Image* picture = image.Get();
    return picture != nullptr ? picture->color : startColor;
}

void SceneTransitionShield::Fade(const engine::Color& from, const engine::Color& to, float seconds,
                                 bool hideAtEnd) {
    // This also drops the pending hide of an earlier FadeIn, which would otherwise switch the
    // picture off in the middle of the new fade.
    _tween.Kill();
    engine::ui::Image* picture = image.Get();
    if (picture == nullptr)
        return;
    picture->Owner().SetActive(true);
    // A fade starts from its fixed colour, not the current one, so a FadeIn called halfway through
    // a FadeOut jumps to endColor first.
    picture->color = from;
    engine::Ref<engine::ui::Image> target(picture);
    _tween = engine::Tweens::DOColor(
                 picture, [target] { return target ? target->color : engine::Color::Clear(); },
                 [target](const engine::Color& c) {
                     if (target)
                         target->color = c;
                 },
                 to, seconds)
                 .SetEase(engine::Ease::Linear)
                 .SetRealTime();
    if (hideAtEnd)
        _tween.OnComplete([target] {
            if (target)
                target->Owner().SetActive(false);
        });
}

} // namespace game
