/*
 * Dresses one stair and later plays its reward effect. SetUpStair comes first: it gives the block
 * the colour that the pulse of DoEndColorAnimation swings away from and back to, and parks the
 * hidden confetti where it will fire.
 */
#include "game/enemies/StairController.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"

namespace game {

void StairController::SetUpStair(float size, const engine::Color& color, const std::string& multiplierText) {
    _color = color;
    // Kept from before the narrowing because the edge sum below applies `size` itself. Width 10
    // and size 0.8 put the confetti at x = -3.6 and 3.6; the narrowed width would count `size`
    // twice and give 2.88.
    float widthBefore = 1.0f;
    if (engine::MeshRenderer* model = _stairModel.Get()) {
        engine::Transform& t = model->GetTransform();
        glm::vec3 scale = t.LocalScale();
        widthBefore = scale.x;
        // Multiplies the present width, so a second set-up would narrow the block again: 0.8 twice
        // leaves 0.64.
        scale.x *= size;
        t.SetLocalScale(scale);
        model->SetColor(engine::ColorProperty::Main, color);
    }
    if (engine::ui::WorldText* label = _stairText.Get())
        label->text = multiplierText;
    // The confetti sits on the stair's two edges, waiting for the last row.
    const float edge = widthBefore * 0.45f * size;
    if (engine::GameObject* left = _confetiEffectLeft.Get()) {
        left->SetActive(false);
        glm::vec3 p = left->GetTransform().LocalPosition();
        left->GetTransform().SetLocalPosition({-edge, p.y, p.z});
    }
    if (engine::GameObject* right = _confetiEffectRight.Get()) {
        right->SetActive(false);
        glm::vec3 p = right->GetTransform().LocalPosition();
        right->GetTransform().SetLocalPosition({edge, p.y, p.z});
    }
}

void StairController::DoEndColorAnimation() {
    if (engine::MeshRenderer* model = _stairModel.Get()) {
        // The endless tween outlives this call, so its lambdas reach the renderer through a Ref
        // and do no harm once it is gone.
        engine::Ref<engine::MeshRenderer> link(model);
        _pulse = engine::Tweens::DOColor(
                     model,
                     [link] {
                         auto* r = link.Get();
                         return r != nullptr ? r->GetColor(engine::ColorProperty::Main) : engine::Color::White();
                     },
                     [link](const engine::Color& c) {
                         if (auto* r = link.Get())
                             r->SetColor(engine::ColorProperty::Main, c);
                     },
                     engine::Color::White(), 0.2f)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::GameObject* left = _confetiEffectLeft.Get();
    engine::GameObject* right = _confetiEffectRight.Get();
    // The confetti fires as a pair: with either side missing, neither is shown.
    if (left != nullptr && right != nullptr) {
        left->SetActive(true);
        right->SetActive(true);
    }
}

} // namespace game
