/*
 * Each time the object is enabled it looks up the player data, takes the main colour of the
 * current material, rounds it and writes it as a start colour range into the particle systems
 * below its owner. SetParticleColor can also be called directly, which skips the lookup and the
 * rounding.
 */
#include "game/crowd/EffectParticleColorSetter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/progression/PlayerData.h"

namespace game {

engine::Color EffectParticleColorSetter::RoundTo8Bits(const engine::Color& color) {
    // Clamping first keeps the result within 0 to 1: 0.5 becomes 127.5, rounds to 128 and returns
    // as about 0.502.
    auto channel = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void EffectParticleColorSetter::OnEnable() {
    PlayerData* playerData = _playerData.Get();
    if (playerData == nullptr) {
        playerData = GetWorld().FindObjectOfType<PlayerData>();
        _playerData = playerData;
    }
    if (playerData == nullptr)
        return; // no play scene: the template's own colours stay
    if (std::shared_ptr<engine::Material> color = playerData->GetCurrentColor())
        SetParticleColor(RoundTo8Bits(color->GetColor(engine::ColorProperty::Main)));
}

void EffectParticleColorSetter::SetParticleColor(engine::Color mainColor) {
    // Collected again on each tint, so pointers from an earlier tint are not reused.
    _particleSystems = Owner().GetComponentsInChildren<engine::ParticleSystem>(true);
    const engine::Color high(mainColor.r + COLOR_SPREAD, mainColor.g + COLOR_SPREAD,
                             mainColor.b + COLOR_SPREAD, 1.0f);
    const engine::Color low(mainColor.r - COLOR_SPREAD, mainColor.g - COLOR_SPREAD,
                            mainColor.b - COLOR_SPREAD, 1.0f);
    for (engine::ParticleSystem* particles : _particleSystems) {
        particles->settings.startColorA = high;
        particles->settings.startColorB = low;
    }
}

} // namespace game
