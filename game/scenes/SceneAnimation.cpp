/*
 * Fades a canvas group and scales a panel together as a screen enters or leaves. Show and Hide
 * both go through Play, which stops whatever this component is animating and starts up to two
 * tweens of equal length. A generation number ties each completion to the call that started it.
 */
#include "game/scenes/SceneAnimation.h"

#include <memory>

#include "engine/tween/Tweens.h"

namespace game {

void SceneAnimation::Show(std::function<void()> onEndShow) {
    Play(true, std::move(onEndShow));
}

void SceneAnimation::Hide(std::function<void()> onEndHide) {
    Play(false, std::move(onEndHide));
}

void SceneAnimation::Play(bool show, std::function<void()> onEnd) {
    // Raised before the old tweens are killed, so a completion of theirs that still arrives finds
    // a newer number and does nothing.
    const int generation = ++_generation;
    engine::Tweens::Kill(this);
    engine::ui::CanvasGroup* fade = group.Get();
    engine::GameObject* pop = panel.Get();
    // Here the end values are set directly and onEnd runs before Play returns, so callers must be
    // ready for a synchronous callback.
    if ((fade == nullptr && pop == nullptr) || duration <= 0.0f) {
        if (fade != nullptr)
            fade->alpha = show ? 1.0f : 0.0f;
        if (pop != nullptr)
            pop->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : popScale));
        // An interrupted animation may have left this true.
        _playing = false;
        if (onEnd)
            onEnd();
        return;
    }
    _playing = true;
    // Both tweens run for the same time; the callback hangs on the last one created.
    engine::TweenHandle last;
    if (fade != nullptr) {
        // Only a show resets the alpha. A hide that interrupts a show at 0.4 fades on from 0.4
        // without a jump.
        if (show)
            fade->alpha = 0.0f;
        engine::Ref<engine::ui::CanvasGroup> groupRef(fade);
        last = engine::Tweens::To([groupRef] { return groupRef ? groupRef->alpha : 0.0f; },
                                  [groupRef](const float& a) {
                                      if (groupRef)
                                          groupRef->alpha = a;
                                  },
                                  show ? 1.0f : 0.0f, duration)
                   .SetEase(engine::Ease::Linear)
                   .SetRealTime()
                   .SetTarget(this);
    }
    if (pop != nullptr) {
        if (show)
            pop->GetTransform().SetLocalScale(glm::vec3(popScale));
        last = engine::Tweens::DOScale(pop->GetTransform(), show ? 1.0f : popScale, duration)
                   .SetEase(show ? showEase : hideEase)
                   .SetRealTime()
                   .SetTarget(this);
    }
    engine::Ref<SceneAnimation> self(this);
    last.OnComplete([self, generation, onEnd = std::move(onEnd)] {
        SceneAnimation* me = self.Get();
        if (me == nullptr || me->_generation != generation)
            return;
        // Lowered before onEnd, so a Show or Hide started inside the callback keeps its own true.
        me->_playing = false;
        if (onEnd)
            onEnd();
    });
}

} // namespace game
