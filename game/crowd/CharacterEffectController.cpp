/*
 * Keeps one colour set for the crowd and turns colour picks, unit upgrades and growth into
 * flashes, bursts and floating numbers. SetUp must run first: it loads the player's colour and
 * registers the callbacks that drive the rest, and OnDestroy takes them off again. A flash
 * animates the shared set from the picked colour to white and back, pushing each step to the
 * bodies it collected. Because the picked colour is stored apart from the animated one, a flash
 * can be restarted at any moment. Bursts and numbers are borrowed from the runtime's object pool
 * and handed back after a fixed delay.
 */
#include "game/crowd/CharacterEffectController.h"

#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WorldText.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/EffectParticleColorSetter.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/progression/PlayerData.h"

namespace game {

namespace {

// Formats a colour for the log. Ordinary components between 0 and 1 need about 32 characters, and
// snprintf cuts off anything beyond the buffer while still ending the string.
std::string ColorText(const engine::Color& c) {
    char text[96];
    std::snprintf(text, sizeof(text), "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace

std::string CharacterEffectController::NumberText(int addingNumber) {
    return "+" + std::to_string(addingNumber);
}

// Looks for the player data through the crowd's session. A missing brain or session passes null
// on, which skips colour and upgrade listening but still lets the other overload try to listen for
// growth.
void CharacterEffectController::SetUp() {
    CharacterController* brain = Owner().GetComponent<CharacterController>();
    ICrowdSession* session = brain != nullptr ? brain->GetSession() : nullptr;
    SetUp(session != nullptr ? session->GetPlayerData() : nullptr);
}

void CharacterEffectController::SetUp(PlayerData* playerData) {
    if (_isSetUp)
        return;
    // Set before any callback is added, so a second call cannot register them twice. The first
    // call decides: if it came with null player data, a later call with real data changes nothing.
    _isSetUp = true;
    _playerData = playerData;
    if (playerData != nullptr) {
        // Loads the starting colour without a flash or burst, since nothing has changed on screen
        // yet.
        if (std::shared_ptr<engine::Material> color = playerData->GetCurrentColor())
            SetMaterialPropertyBlock(*color);
        playerData->OnStickmanColorChanged.Add(Callback<std::shared_ptr<engine::Material>>(
            this, &CharacterEffectController::ChangeStickmanColor));
        playerData->OnUnitUpgradeChanged.Add(
            Callback<int>(this, &CharacterEffectController::DoFlashingEffect));
    }
    // Growth listening does not depend on player data, so it sits outside the block above.
    characterController = Owner().GetComponent<CharacterController>();
    if (CharacterController* brain = characterController.Get())
        brain->OnMultiplyStickmans.Add(
            Callback<int, glm::vec3>(this, &CharacterEffectController::PlayAddStickmanEffect));
    else
        engine::Log::Error("CharacterEffectController '" + Owner().Name() +
                           "': no CharacterController on the crowd root; growth shows no effect");
}

// Undoes SetUp. The tween's functions and the registered callbacks all point at this object, so
// they must be gone before it is. The callbacks are built from the same object and methods as in
// SetUp; if SetUp never ran, both references are empty and nothing is removed.
void CharacterEffectController::OnDestroy() {
    _flashTween.Kill();
    if (PlayerData* playerData = _playerData.Get()) {
        playerData->OnStickmanColorChanged.RemoveLast(Callback<std::shared_ptr<engine::Material>>(
            this, &CharacterEffectController::ChangeStickmanColor));
        playerData->OnUnitUpgradeChanged.RemoveLast(
            Callback<int>(this, &CharacterEffectController::DoFlashingEffect));
    }
    if (CharacterController* brain = characterController.Get())
        brain->OnMultiplyStickmans.RemoveLast(
            Callback<int, glm::vec3>(this, &CharacterEffectController::PlayAddStickmanEffect));
    // The play scene is closing: everything the crowd took from the pools goes back. Outside a
    // frame the runtime itself is being torn down and its pool is already gone.
    engine::Runtime& rt = GetRuntime();
    if (rt.InFrame())
        rt.Pool().DespawnAll();
}

void CharacterEffectController::SetMaterialPropertyBlock(const engine::Material& material) {
    _stickmanMaterialPropertyBlock = StickmanColorBlock::FromMaterial(material);
    // The unanimated copy of the colour. The flash overwrites the set's own colour on each step,
    // so this is where the next flash finds its true start.
    _currentColor = _stickmanMaterialPropertyBlock.color;
}

void CharacterEffectController::ChangeStickmanColor(std::shared_ptr<engine::Material> material) {
    if (!material) {
        engine::Log::Error("CharacterEffectController: a colour change without a material is ignored");
        return;
    }
    // Must come before the flash, which reads the current colour as its start and end; the other
    // way round the crowd would flash back to the old colour.
    SetMaterialPropertyBlock(*material);
    DoFlashingEffect(0);
    SpawnBurst(GetTransform().Position() + COLOR_BURST_OFFSET, 1.0f);
    const engine::Color main = material->GetColor(engine::ColorProperty::Main);
    TintEffect(_unitDeathEffect, main);
    TintEffect(_bloodPoolEffect, main);
}

void CharacterEffectController::DoFlashingEffect(int /*number*/) {
    engine::Log::Info("Current Color Is " + ColorText(_currentColor));
    engine::Log::Info("Do Flashing Effect");
    CollectStickmans();
    // Stops a running flash before its colour is reset, so two tweens never write the set at once.
    // The new one starts from the picked colour, not from a half-whitened one.
    _flashTween.Kill();
    _flashColor = _currentColor;
    // Four halves of 0.17 s make a flash of 0.68 s. With Yoyo each second half runs backwards, so
    // an even number of halves is needed to end on the crowd's colour; an odd one would leave it
    // white.
    _flashTween = engine::Tweens::DOColor(
                      this, [this] { return _flashColor; },
                      [this](const engine::Color& c) {
                          _flashColor = c;
                          // Writing into the shared set, not just to the bodies, is what makes
                          // GetCurrentPropertyBlock return the whitened colour during a flash.
                          _stickmanMaterialPropertyBlock.color = c;
                          ApplyColorToStickman();
                      },
                      engine::Color::White(), FLASH_HALF_SECONDS)
                      .SetLoops(FLASH_HALVES, engine::LoopType::Yoyo)
                      .OnComplete([this] {
                          // A body that joined mid-flash took the set while it was whitened;
                          // the flash ends with every body of the crowd on its colour.
                          CollectStickmans();
                          ApplyColorToStickman();
                      });
}

// Rebuilds the list from scratch. It holds references rather than raw pointers because bodies can
// die while a flash is running, and ApplyColorToStickman then skips the empty ones.
void CharacterEffectController::CollectStickmans() {
    _stickmans.clear();
    for (SingleStickmanController* body : Owner().GetComponentsInChildren<SingleStickmanController>())
        _stickmans.emplace_back(body);
}

void CharacterEffectController::ApplyColorToStickman() {
    for (const auto& ref : _stickmans)
        if (SingleStickmanController* body = ref.Get())
            _stickmanMaterialPropertyBlock.ApplyTo(*body);
}

void CharacterEffectController::PlayAddStickmanEffect(int addingNumber, glm::vec3 position) {
    const CharacterController* brain = characterController.Get();
    const float radius = brain != nullptr ? brain->GetColliderSize() : 0.0f;
    // The burst grows with the crowd: a collider radius of 1 gives a scale of 0.7, a radius of 2
    // gives 1.1. Without a brain the radius counts as 0 and the scale stays at 0.3.
    SpawnBurst(position + BURST_OFFSET, radius * 0.4f + 0.3f);

    if (_numberTextEffect.empty())
        return;
    engine::ObjectPool& pool = GetRuntime().Pool();
    engine::GameObject* text = pool.Spawn(_numberTextEffect, position + NUMBER_TEXT_OFFSET,
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    if (text == nullptr)
        return;
    // The return to the pool is booked before the label is looked up, so a template without a
    // WorldText still goes back after its 3 s.
    pool.Despawn(text, NUMBER_TEXT_SECONDS);
    if (auto* label = text->GetComponentInChildren<engine::ui::WorldText>()) {
        label->text = NumberText(addingNumber);
        label->size = NUMBER_TEXT_SIZE;
    }
    else
        engine::Log::Error("CharacterEffectController: template '" + _numberTextEffect +
                           "' has no WorldText");
    // It drifts up while it lasts; a copy handed out again starts its drift afresh.
    engine::Transform& t = text->GetTransform();
    engine::Tweens::Kill(&t);
    engine::Tweens::DOLocalMove(t, t.LocalPosition() + glm::vec3(0.0f, NUMBER_TEXT_RISE, 0.0f),
                                NUMBER_TEXT_SECONDS);
}

engine::GameObject* CharacterEffectController::SpawnBurst(const glm::vec3& position, float scale) {
    if (_addStickmanEffect.empty())
        return nullptr;
    engine::ObjectPool& pool = GetRuntime().Pool();
    // The burst's cone points along its object's +z: turned to point up, it springs from the
    // crowd like a fountain instead of flying ahead along the road, away from the camera.
    const glm::quat up = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    engine::GameObject* burst = pool.Spawn(_addStickmanEffect, position, up, &GetTransform());
    if (burst == nullptr)
        return nullptr;
    burst->GetTransform().SetLocalScale(glm::vec3(scale));
    // A pooled copy is awake already: its burst is replayed on every spawn.
    for (auto* particles : burst->GetComponentsInChildren<engine::ParticleSystem>())
        particles->Play();
    // Timed from the spawn, so a caller can ignore the returned pointer; one that keeps it must
    // not count on it after 1.5 s.
    pool.Despawn(burst, BURST_SECONDS);
    return burst;
}

void CharacterEffectController::TintEffect(const std::string& templatePath, const engine::Color& color) {
    if (templatePath.empty())
        return;
    // Every copy of the template, resting or out, wears the new colour from now on.
    engine::ObjectPool& pool = GetRuntime().Pool();
    // Passing true brings in inactive objects too, which is how copies resting in the pool are
    // reached. The template check keeps the tint off setters that belong to other effects.
    for (EffectParticleColorSetter* setter : GetWorld().FindObjectsOfType<EffectParticleColorSetter>(true))
        if (pool.TemplateOf(&setter->Owner()) == templatePath)
            setter->SetParticleColor(color);
}

} // namespace game
