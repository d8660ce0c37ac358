#pragma once
// Tints a pooled particle effect (the crowd's death puff, its blood pool) to the crowd's
// colour, so what a stickman leaves behind matches the stickmen.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlayerData;

/// On the effect's root. Each time the effect becomes active (every spawn from the pool) it
/// takes the player's current colour when a play scene has player data; the crowd's colour
/// change tints copies directly through SetParticleColor.
class EffectParticleColorSetter : public engine::Component {
public:
    /// How far each channel of a particle's start colour may stray from the crowd's colour.
    static constexpr float COLOR_SPREAD = 0.05f;

    void OnEnable() override;

    /// Every particle system among the children starts its particles at a colour drawn between
    /// `mainColor` + 0.05 and `mainColor` - 0.05 per channel, opaque.
    void SetParticleColor(engine::Color mainColor);

    /// `color` at 8 bits per channel, as the player's colour is stored for effects.
    static engine::Color RoundTo8Bits(const engine::Color& color);

    size_t TintedSystemCount() const { return _particleSystems.size(); }

private:
    std::vector<engine::ParticleSystem*> _particleSystems; // children of this object: rebuilt per tint
    // Found once per play scene: bodies die by the hundred and each death spawns an effect.
    engine::Ref<PlayerData> _playerData;
};

} // namespace game
