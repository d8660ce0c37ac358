#pragma once
// A breakable wooden box at the end of a ranger pad's stretch, its hit points written on it.
// The crowd's arrows and stickmen wear it down one point per hit (a stickman dies doing so);
// the crowd's body running into a standing box slows the crowd to a crawl until it breaks.
// Broken, its planks fly apart and the crowd runs on at full speed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"

namespace engine {
class BoxCollider;
}

namespace game {

class RangerPad;

class WoodenBox : public engine::Component {
public:
    /// Seconds after breaking at which the box stops reacting for good (its pieces stay).
    static constexpr float REMOVE_DELAY_SECONDS = 2.0f;

    // Set by the template.
    engine::Ref<engine::GameObject> _model;
    engine::Ref<engine::ui::WorldText> _HPText;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<RangerPad> _pad;

    /// Stores the hit points, writes them on the label, gathers the box's planks.
    void SetUp(int HP);
    /// One point less unless broken; breaks at zero.
    void GetHit();
    /// The planks fly apart, the label and the collider go, the pad releases the crowd.
    void Die();

    void OnTriggerEnter(engine::Collider& other) override;

    int GetHP() const { return _HP; }
    bool IsDead() const { return _isDead; }

private:
    int _HP = 0;
    bool _isDead = false;
    std::vector<engine::Ref<engine::GameObject>> _meshes;
};

} // namespace game
