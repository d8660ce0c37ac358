#pragma once
// One stair of the stair ending: its block, its multiplier label and the confetti that fires
// when the crowd's last row stops on it.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class MeshRenderer;
namespace ui {
class WorldText;
}
} // namespace engine

namespace game {

/// Set up once by EndLevelStair when it builds the flight, before the crowd arrives.
class StairController : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::MeshRenderer> _stairModel;
    engine::Ref<engine::ui::WorldText> _stairText;
    engine::Ref<engine::GameObject> _confetiEffectLeft;
    engine::Ref<engine::GameObject> _confetiEffectRight;

    /// Narrows the block to `size` of its width, colours it and labels it; the confetti waits,
    /// hidden, at both edges.
    void SetUpStair(float size, const engine::Color& color, const std::string& multiplierText);
    /// The reward's stair: its colour pulses to white and back for ever, the confetti fires.
    void DoEndColorAnimation();

    const engine::Color& GetStairColor() const { return _color; }
    bool IsPulsing() const { return _pulse.IsActive(); }

private:
    engine::Color _color = engine::Color::White();
    engine::TweenHandle _pulse;
};

} // namespace game
