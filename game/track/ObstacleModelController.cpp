/*
 * Switches an obstacle's looks: SetUpModel fetches the index from the remote config and ShowSet
 * turns each listed model on or off by it.
 */
#include "game/track/ObstacleModelController.h"

#include "game/services/RemoteConfigController.h"

namespace game {

void ObstacleModelController::SetUpModel() {
    ShowSet(RemoteConfigController::GetObstacleModelSet());
}

void ObstacleModelController::ShowSet(int setIndex) {
    for (const ObstacleSet& set : _obstacleSets) {
        engine::GameObject* model = set.SetModel.Get();
        if (model == nullptr)
            continue;
        // Entries are handled in order, so if two share one model the later entry decides.
        model->SetActive(false);
        if (set.SetIndex == setIndex)
            model->SetActive(true);
    }
}

} // namespace game
