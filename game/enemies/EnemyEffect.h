#pragma once
// The aura under an enemy group: sized to the group when it appears, it swells and fades when
// the group is wiped out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// On a child of an enemy group's root. Without a group among its parents it switches itself off.
class EnemyEffect : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::GameObject> _auraEffect;
    bool _changingSize = true;

    /// The aura's scale for a group of `count`: sqrt(count / pi), kept in [2, 100].
    static float AuraScaleFor(int count);

    void Start() override;
};

} // namespace game
