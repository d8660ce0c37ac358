/*
 * Registers builders for the crowd's effects under fixed paths and hands those same paths to the
 * effect controller. A builder runs when its template is instantiated, making a fresh object from
 * settings that start silent. Registration has to come before the first spawn, since the
 * controller holds only paths.
 */
#include "game/content/CrowdEffectTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/WorldText.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/EffectParticleColorSetter.h"

namespace game {

namespace {

using engine::GameObject;

// Unlit and free of fog, so an effect keeps its colour at any distance, and double-sided so it
// shows from behind as well.
std::shared_ptr<engine::Material> EffectMaterial(const char* name, engine::BlendMode blend) {
    auto m = std::make_shared<engine::Material>(name, engine::ShaderKind::Unlit);
    m->blend = blend;
    m->doubleSided = true;
    m->receivesFog = false;
    return m;
}

// The material is shared by every instance built from the template, so a change to it shows on
// them all. Effects that wear the crowd's colour get the setter component; the growth burst goes
// without, having its own white to yellow range.
GameObject* BuildParticleEffect(engine::Runtime& rt, const char* name, const engine::ParticleSettings& s,
                                const std::shared_ptr<engine::Material>& material, bool crowdColored) {
    GameObject* root = rt.GetWorld().CreateGameObject(name);
    auto* particles = root->AddComponent<engine::ParticleSystem>(s);
    particles->material = material;
    if (crowdColored)
        root->AddComponent<EffectParticleColorSetter>();
    return root;
}

// The cap of 64 leaves room for two overlapping bursts of 28.
engine::ParticleSettings AddStickmanBurst() {
    engine::ParticleSettings s;
    s.burstCount = 28;
    s.playOnAwake = false;
    s.startColorA = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    s.startColorB = engine::Color(1.0f, 0.9f, 0.45f, 1.0f);
    s.startSize = 0.3f;
    s.startSpeed = 4.0f;
    s.lifetime = 0.7f;
    s.gravityModifier = 0.3f;
    s.shape = engine::ParticleShape::Cone;
    s.shapeRadius = 1.0f;
    s.coneAngle = 35.0f;
    s.fadeOutFraction = 0.5f;
    s.maxParticles = 64;
    return s;
}

// No start colours are set, as this effect is built with the colour setter.
engine::ParticleSettings UnitDeathBurst() {
    engine::ParticleSettings s;
    s.burstCount = 14;
    s.playOnAwake = false;
    s.startSize = 0.16f;
    s.startSpeed = 2.5f;
    s.lifetime = 0.6f;
    s.gravityModifier = 0.6f;
    s.shapeRadius = 0.2f;
    s.fadeOutFraction = 0.5f;
    s.maxParticles = 32;
    return s;
}

// Nearly still: at 0.15 units per second for 1.4 s a particle drifts about 0.2 units, so the blobs
// stay where the body fell.
engine::ParticleSettings BloodPool() {
    engine::ParticleSettings s;
    s.burstCount = 6;
    s.playOnAwake = false;
    s.startSize = 0.55f;
    s.startSpeed = 0.15f;
    s.lifetime = 1.4f;
    s.shapeRadius = 0.3f;
    s.fadeOutFraction = 0.6f;
    s.maxParticles = 12;
    return s;
}

// Only the look is set here; the number has to be filled in after spawning.
GameObject* BuildNumberText(engine::Runtime& rt) {
    GameObject* root = rt.GetWorld().CreateGameObject("NumberTextEffect");
    auto* text = root->AddComponent<engine::ui::WorldText>();
    text->size = 1.4f;
    text->color = engine::Color(1.0f, 0.95f, 0.35f, 1.0f);
    text->faceCamera = true;
    return root;
}

} // namespace

// The lambdas hold the materials by shared pointer, which keeps them alive after this function
// returns. Death and blood share one alpha-blended puff.
void RegisterCrowdEffectTemplates(engine::Resources& resources) {
    auto burst = EffectMaterial("AddStickmanBurst", engine::BlendMode::Additive);
    auto puff = EffectMaterial("UnitDeathPuff", engine::BlendMode::Alpha);
    resources.RegisterTemplate(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT, [burst](engine::Runtime& rt) {
        return BuildParticleEffect(rt, "AddStickmanEffect", AddStickmanBurst(), burst, false);
    });
    resources.RegisterTemplate(CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT, [puff](engine::Runtime& rt) {
        return BuildParticleEffect(rt, "UnitDeathEffect", UnitDeathBurst(), puff, true);
    });
    resources.RegisterTemplate(CrowdEffectTemplatePaths::BLOOD_POOL_EFFECT, [puff](engine::Runtime& rt) {
        return BuildParticleEffect(rt, "BloodPoolEffect", BloodPool(), puff, true);
    });
    resources.RegisterTemplate(CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT,
                               [](engine::Runtime& rt) { return BuildNumberText(rt); });
}

void ConfigureCrowdEffects(CharacterEffectController& controller) {
    controller._addStickmanEffect = CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT;
    controller._numberTextEffect = CrowdEffectTemplatePaths::NUMBER_TEXT_EFFECT;
    controller._unitDeathEffect = CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT;
    controller._bloodPoolEffect = CrowdEffectTemplatePaths::BLOOD_POOL_EFFECT;
}

} // namespace game
