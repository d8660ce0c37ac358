#pragma once
// Templates of the enemy groups of the road, registered with the game's resources.

namespace engine {
class Resources;
}

namespace game {

struct EnemyTemplatePaths {
    /// A melee group: stage-object identifier "EnemyGroup".
    static constexpr const char* ENEMY_GROUP = "LevelObjects/EnemyGroup";
    /// Archers: stage-object identifier "EnemyArcherGroup".
    static constexpr const char* ENEMY_ARCHER_GROUP = "LevelObjects/EnemyArcherGroup";
    /// A tower: stage-object identifier "EnemyTower".
    static constexpr const char* ENEMY_TOWER = "LevelObjects/EnemyTower";
    /// One archer, pooled.
    static constexpr const char* ENEMY_ARCHER = "Enemies/EnemyArcher";
    /// One body of an enemy group, pooled.
    static constexpr const char* ENEMY_STICKMAN = "Enemies/EnemyStickman";
};

/// Registers the melee group (detection sphere, count label, red aura) and its stickman body
/// (the crowd's stickman figure in the enemy colour), the archers with their bows, and the tower.
void RegisterEnemyTemplates(engine::Resources& resources);

} // namespace game
