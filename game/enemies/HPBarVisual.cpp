/*
 * Shows a share of health as the x scale of a fill object. SetBar either writes the fill directly
 * or starts two tweens, a punch on the bar's own transform and a slide of the fill.
 */
#include "game/enemies/HPBarVisual.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace game {

void HPBarVisual::Start() {
    _currentPercent = 1.0f;
    SetFill(1.0f);
}

float HPBarVisual::GetShownFill() const {
    engine::GameObject* bar = _mainBar.Get();
    return bar != nullptr ? bar->GetTransform().LocalScale().x : 0.0f;
}

void HPBarVisual::SetFill(float fill) {
    if (engine::GameObject* bar = _mainBar.Get()) {
        glm::vec3 scale = bar->GetTransform().LocalScale();
        scale.x = fill;
        bar->GetTransform().SetLocalScale(scale);
    }
}

void HPBarVisual::SetBar(float percent, bool useAnim) {
    percent = std::clamp(percent, 0.0f, 1.0f);
    if (!useAnim) {
        // A slide still running would overwrite the new fill on its next step.
        engine::Tweens::Kill(static_cast<const engine::Object*>(this));
        SetFill(percent);
        _currentPercent = percent;
        return;
    }
    engine::Transform& t = GetTransform();
    // The punch is keyed by the transform and the slide by this component, so each needs its own
    // kill.
    engine::Tweens::Kill(static_cast<const void*>(&t));
    engine::Tweens::Kill(static_cast<const engine::Object*>(this));
    // A punch killed midway leaves the bar off its normal scale; without this reset, quick hits
    // would add up.
    t.SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOPunchScale(t, glm::vec3(PUNCH), SECONDS, 0, 0.0f);
    engine::Ref<HPBarVisual> self(this);
    engine::Tweens::Float(_currentPercent, percent, SECONDS, [self](float fill) {
        if (HPBarVisual* me = self.Get())
            me->SetFill(fill);
    }).SetTarget(static_cast<const engine::Object*>(this));
    _currentPercent = percent;
}

} // namespace game
