/*
 * Turns the first touch by an object on the player layer into a single press, which activates the
 * wired target, lowers the cap and plays the sound.
 */
#include "game/track/PlatformButton.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/services/SoundVibration.h"
#include "game/track/IOpenableWithButton.h"

namespace game {

void PlatformButton::OnTriggerEnter(engine::Collider& other) {
    if (_isActivated || other.Owner().Layer() != GameConstants::PLAYER_LAYER)
        return;
    // Set even when no target is wired, and before Activate runs, so nothing that call sets off
    // can press the button again.
    _isActivated = true;
    if (engine::GameObject* target = _ObjectToOpen.Get())
        if (auto* openable = target->GetComponent<IOpenableWithButton>())
            openable->Activate();
    if (engine::GameObject* cap = _cap.Get()) {
        glm::vec3 p = cap->GetTransform().LocalPosition();
        // A cap at local height 0.2 sinks to 0.06.
        p.y *= 0.3f;
        engine::Tweens::DOLocalMove(cap->GetTransform(), p, 0.15f);
    }
    SoundVibration::PlayObstacleButtonSound();
}

} // namespace game
