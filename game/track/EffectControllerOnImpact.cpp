/*
 * Replays the particle system found on its own object at Start whenever its trigger meets the
 * ground layer; without such a system, contacts do nothing.
 */
#include "game/track/EffectControllerOnImpact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"

namespace game {

void EffectControllerOnImpact::Start() {
    particle = Owner().GetComponent<engine::ParticleSystem>();
}

void EffectControllerOnImpact::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().Layer() != GameConstants::GROUND_LAYER)
        return;
    if (engine::ParticleSystem* p = particle.Get())
        p->Play();
}

} // namespace game
