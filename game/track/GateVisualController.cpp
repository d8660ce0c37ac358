/*
 * Sizes a gate's frame and fills its label from the gate handed in. Each set-up call finds the
 * label and passes the width factor on to SetGateSize; for a multiplier gate the sign and value
 * are then written too. Positions and widths are computed afresh from the factor, so set-up can be
 * repeated without the frame drifting. The gate remembered here later decides which object
 * DoGateUsedEffect switches off.
 */
#include "game/track/GateVisualController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/track/MultiplierGate.h"
#include "game/track/MusicGate.h"

namespace game {

void GateVisualController::SetUpGateVisual(MultiplierGate& gate) {
    _mainGate = &gate;
    _valueText = Owner().GetComponentInChildren<engine::ui::WorldText>(true);
    _scale = gate.GetGateSize();
    SetGateSize(_scale);
    _gateType = gate.GetGateType();
    _value = gate.GetGateValue();
    SetGateValueText(_gateType, _value);
}

void GateVisualController::SetUpGateVisual(MusicGate& gate) {
    _musicGate = &gate;
    SetUpSizedGate(gate.GetGateSize());
}

void GateVisualController::SetUpSizedGate(float size) {
    _valueText = Owner().GetComponentInChildren<engine::ui::WorldText>(true);
    _scale = size;
    SetGateSize(_scale);
}

void GateVisualController::SetGateSize(float size) {
    // With the default width of 6, a factor of 0.5 gives half = 1.5: posts at x -1.5 and 1.5,
    // trigger 3 wide.
    const float half = 0.5f * _defaultGateSize * size;
    if (engine::GameObject* left = _leftColum.Get())
        left->GetTransform().SetLocalPosition({-half, 0.0f, 0.0f});
    if (engine::GameObject* right = _rightColum.Get())
        right->GetTransform().SetLocalPosition({half, 0.0f, 0.0f});
    if (engine::GameObject* face = _middleFace.Get()) {
        // Only x is replaced, so the panel keeps the height and thickness it already has.
        glm::vec3 scale = face->GetTransform().LocalScale();
        scale.x = size;
        face->GetTransform().SetLocalScale(scale);
    }
    if (engine::BoxCollider* box = _mainGateCollider.Get())
        box->SetSize({_defaultGateSize * size, TRIGGER_HEIGHT, TRIGGER_DEPTH});
}

// The sign follows the rounded number, so an add of -0.4 reads "+0".
std::string GateVisualController::GateValueText(GateType type, float value) {
    // Whole numbers with halves to the even neighbour, as the count change rounds.
    const long shown = std::lrint(value);
    switch (type) {
    case GateType::Multiply:
        return "x" + std::to_string(shown);
    case GateType::Add:
        // A gate that takes stickmen away reads "-20", not "+-20".
        return (shown < 0 ? "-" : "+") + std::to_string(shown < 0 ? -shown : shown);
    }
    return std::string();
}

void GateVisualController::SetGateValueText(GateType type, float value) {
    if (type != GateType::Add && type != GateType::Multiply)
        return;
    if (engine::ui::WorldText* label = _valueText.Get())
        label->text = GateValueText(type, value);
}

void GateVisualController::DoGateUsedEffect() {
    // A multiplier gate goes as a whole, through its own object rather than this one.
    if (MultiplierGate* gate = _mainGate.Get())
        gate->Owner().SetActive(false);
    else if (_musicGate.Get() != nullptr)
        Owner().SetActive(false); // the frame goes, the gate's music stays
}

} // namespace game
