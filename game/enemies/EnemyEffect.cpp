/*
 * Sizes the aura to the group above it once, at start; without a group among its parents it
 * switches its own object off instead.
 */
#include "game/enemies/EnemyEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/enemies/EnemyController.h"

namespace game {

float EnemyEffect::AuraScaleFor(int count) {
    // The floor of 2 holds up to 12 bodies (sqrt(12 / pi) is about 1.95); 50 bodies give about
    // 3.99.
    return std::clamp(std::sqrt(static_cast<float>(std::max(count, 0)) / 3.1415927f), 2.0f, 100.0f);
}

void EnemyEffect::Start() {
    engine::Transform* parent = GetTransform().Parent();
    EnemyController* group = parent != nullptr ? parent->Owner().GetComponentInParent<EnemyController>() : nullptr;
    if (group == nullptr) {
        Owner().SetActive(false);
        return;
    }
    if (_changingSize)
        if (engine::GameObject* aura = _auraEffect.Get())
            aura->GetTransform().SetLocalScale(glm::vec3(AuraScaleFor(group->GetNumberOfStickman())));
}

} // namespace game
