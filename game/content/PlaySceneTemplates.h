#pragma once
// Templates the gameplay scene is assembled from, beyond the crowd: the player's economy with
// the crowd colours it offers.

namespace engine {
class Resources;
}

namespace game {

/// Registers the play scene's PLAYER_DATA_TEMPLATE: one object carrying PlayerData with the
/// colour wheel's crowd materials.
void RegisterPlaySceneTemplates(engine::Resources& resources);

} // namespace game
