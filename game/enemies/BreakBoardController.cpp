/*
 * Counts down as living crowd bodies enter the trigger: each one dies while the count is not zero,
 * and the one that finds zero breaks the board and survives. SetValue supplies the count
 * beforehand, and once _isBroken is set Absorb ignores further bodies.
 */
#include "game/enemies/BreakBoardController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"
#include "game/services/SoundVibration.h"

namespace game {

void BreakBoardController::SetValue(int breakValue, int index, int maxIndex) {
    _breakValue = breakValue;
    _index = index;
    // The label shows the boards' order in reverse, not the number to absorb: with maxIndex 10,
    // index 0 shows 10 and index 9 shows 1.
    if (engine::ui::WorldText* label = text.Get())
        label->text = std::to_string(maxIndex - index);
}

void BreakBoardController::SetColor(const engine::Color& color) {
    for (engine::MeshRenderer* side : {leftBoard.Get(), rightBoard.Get()})
        if (side != nullptr)
            side->SetColor(engine::ColorProperty::Main, color);
}

void BreakBoardController::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().Layer() != GameConstants::PLAYER_LAYER)
        return;
    if (auto* body = other.Owner().GetComponent<IStickmanBody>(); body != nullptr && !body->GetDieStatus())
        Absorb(*body);
}

void BreakBoardController::Absorb(IStickmanBody& body) {
    if (_isBroken)
        return;
    // With a value of 2, two bodies die and bring it to 0; the third breaks the board and leaves
    // the value at -1.
    if (_breakValue != 0)
        body.SetStickmanDie(true);
    else
        Break();
    --_breakValue;
}

void BreakBoardController::Break() {
    _isBroken = true;
    // The argument grows with the index: 0.7 for board 0, 0.95 for board 5.
    SoundVibration::PlayRunStairSound(0.7f + 0.05f * _index);
    SoundVibration::Vibrate(engine::HapticPreset::Selection);
    // The two halves swing apart and drop.
    if (engine::MeshRenderer* left = leftBoard.Get())
        engine::Tweens::DOLocalRotate(left->GetTransform(), {0.0f, 0.0f, 80.0f}, 0.25f);
    if (engine::MeshRenderer* right = rightBoard.Get())
        engine::Tweens::DOLocalRotate(right->GetTransform(), {0.0f, 0.0f, -80.0f}, 0.25f);
    if (engine::ui::WorldText* label = text.Get())
        label->Owner().SetActive(false);
    if (engine::BoxCollider* trigger = boxCollider.Get())
        trigger->SetEnabled(false);
}

} // namespace game
