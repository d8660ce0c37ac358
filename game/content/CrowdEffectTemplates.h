#pragma once
// The crowd's effect templates: the growth burst, the floating "+N", and the death and blood
// effects that wear the crowd's colour.

namespace engine {
class Resources;
}

namespace game {

class CharacterEffectController;

/// Resource paths of the effect templates (pool templates).
struct CrowdEffectTemplatePaths {
    static constexpr const char* ADD_STICKMAN_EFFECT = "Crowd/AddStickmanEffect";
    static constexpr const char* NUMBER_TEXT_EFFECT = "Crowd/NumberTextEffect";
    static constexpr const char* UNIT_DEATH_EFFECT = "Crowd/UnitDeathEffect";
    static constexpr const char* BLOOD_POOL_EFFECT = "Crowd/BloodPoolEffect";
};

/// Registers the four templates. The effects do not play when built: whoever spawns one plays it.
void RegisterCrowdEffectTemplates(engine::Resources& resources);

/// Points an effect controller at these templates (the crowd template's values).
void ConfigureCrowdEffects(CharacterEffectController& controller);

} // namespace game
