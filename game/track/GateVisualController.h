#pragma once
// The visible frame of a gate: two posts, the panel between them, the trigger box and the label
// showing the gate's sign and value, all sized from the gate's width factor.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/track/GateType.h"

namespace game {

class MultiplierGate;
class MusicGate;

class GateVisualController : public engine::Component {
public:
    /// Height and depth of the trigger box; the crowd's sphere must cross it to use the gate.
    static constexpr float TRIGGER_HEIGHT = 4.0f;
    static constexpr float TRIGGER_DEPTH = 0.5f;

    // Set by the template.
    float _defaultGateSize = 6.0f;
    engine::Ref<engine::GameObject> _leftColum;
    engine::Ref<engine::GameObject> _rightColum;
    engine::Ref<engine::GameObject> _middleFace;
    engine::Ref<engine::BoxCollider> _mainGateCollider;

    /// Remembers the gate, finds the label among the children, sizes the frame and writes the
    /// gate's sign and value on the label.
    void SetUpGateVisual(MultiplierGate& gate);
    /// A music gate: the frame is sized; the label keeps the template's text (the character).
    void SetUpGateVisual(MusicGate& gate);
    /// Any other gate with only a width: the frame is sized, the label kept.
    void SetUpSizedGate(float size);
    /// Posts at ±half the width, the panel stretched along x, the trigger box as wide as the gate.
    void SetGateSize(float size);
    /// "x2" for a factor of 2, "+10" for an add of 10 (values rounded to whole numbers, halves to
    /// the even one, so a factor of 1.5 reads "x2"); any other type leaves the label alone.
    void SetGateValueText(GateType type, float value);
    /// The gate vanishes once used: its whole object is deactivated.
    void DoGateUsedEffect();

    /// The label text a gate of this type and value shows; empty for a type without a sign.
    static std::string GateValueText(GateType type, float value);

    float GetScale() const { return _scale; }
    engine::ui::WorldText* GetValueText() const { return _valueText.Get(); }

private:
    engine::Ref<engine::ui::WorldText> _valueText;
    float _scale = 1.0f;
    GateType _gateType = GateType::Add;
    float _value = 0.0f;
    engine::Ref<MultiplierGate> _mainGate;
    engine::Ref<MusicGate> _musicGate;
};

} // namespace game
