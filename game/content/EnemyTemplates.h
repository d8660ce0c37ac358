#pragma once
// Templates of the enemy groups of the road, registered with the game's resources.

namespace engine {
class Resources;
}

namespace game {

struct EnemyTemplatePaths {
    /// A melee group: stage-object identifier "EnemyGroup".
    static constexpr const char* ENEMY_GROUP = "LevelObjects/EnemyGroup";
    /// One body of an enemy group, pooled.
    static constexpr const char* ENEMY_STICKMAN = "Enemies/EnemyStickman";
};

/// Registers the melee group (detection sphere, count label, red aura) and its stickman body
/// (the crowd's stickman figure in the enemy colour).
void RegisterEnemyTemplates(engine::Resources& resources);

} // namespace game
