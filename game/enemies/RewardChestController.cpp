/*
 * Hides the chest's effects at set-up, then on opening marks it open, swings the lid and shows
 * them. Each linked object is optional: a missing one skips its own step and the others still run.
 */
#include "game/enemies/RewardChestController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void RewardChestController::SetUpChest() {
    if (engine::GameObject* e = _chestOpenEffect.Get())
        e->SetActive(false);
    if (engine::GameObject* e = _confetiChestEffect.Get())
        e->SetActive(false);
}

void RewardChestController::OpenChest() {
    _isOpen = true;
    if (engine::GameObject* lid = _chestLid.Get())
        engine::Tweens::DOLocalRotate(lid->GetTransform(), {LID_OPEN_DEGREES, 0.0f, 0.0f}, LID_OPEN_SECONDS);
    if (engine::GameObject* e = _chestOpenEffect.Get())
        e->SetActive(true);
    if (engine::GameObject* e = _confetiChestEffect.Get())
        e->SetActive(true);
}

} // namespace game
