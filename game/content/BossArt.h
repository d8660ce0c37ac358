#pragma once
// The boss's figure built in code: a giant stickman's rig of limbs with a greatsword in his
// right fist, and his five clips (idle, run, attack, hit, die) as key poses.

#include <array>
#include <memory>

#include "game/content/BossAnimator.h"

namespace engine {
class GameObject;
class Material;
class World;
} // namespace engine

namespace game {

/// The attack's cycle, seconds: raised over 40 %, lethal while it comes down (40 % to 72 %),
/// landing at 55 %, lowered again.
constexpr float BOSS_SWING_SECONDS = 1.2f;
/// The one-shot clips, seconds: the flinch when a stickman reaches him, the fall onto his side.
constexpr float BOSS_HIT_SECONDS = 0.4f;
constexpr float BOSS_DIE_SECONDS = 1.6f;

/// Idle, Run, Attack, Hit and Die, indexed by BossState.
std::array<BossClip, BOSS_STATE_COUNT> CreateBossClips();

/// Builds the rig under `figure` (limbs in the figure's units: he stands 1 tall, so the caller
/// scales `figure`), the sword of `swordLength` from his right fist, and the animator that
/// poses them with CreateBossClips. Allocates a dozen meshes.
BossAnimator* BuildBossFigure(engine::World& world, engine::GameObject& figure,
                              const std::shared_ptr<engine::Material>& skin,
                              const std::shared_ptr<engine::Material>& steel, float swordLength);

} // namespace game
