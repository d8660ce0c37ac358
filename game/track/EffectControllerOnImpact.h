#pragma once
// A particle burst where something hits the road: plays its object's particle system when its
// trigger meets a collider on the ground layer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class EffectControllerOnImpact : public engine::Component {
public:
    /// Takes the particle system of its own object.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::ParticleSystem* GetParticle() const { return particle.Get(); }

private:
    engine::Ref<engine::ParticleSystem> particle;
};

} // namespace game
