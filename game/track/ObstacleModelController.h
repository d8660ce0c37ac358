#pragma once
// The looks an obstacle can wear: each set is a model under the obstacle's moving part, and the
// one whose index equals the remote "obstacle_model_set" is shown.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct ObstacleSet {
    int SetIndex = 1;
    engine::Ref<engine::GameObject> SetModel;
};

class ObstacleModelController : public engine::Component {
public:
    // Set by the template.
    std::vector<ObstacleSet> _obstacleSets;

    /// Shows the sets of the remote index and hides the others (sets sharing the index all
    /// show; with no match none does). Run by the obstacle when it first becomes active.
    void SetUpModel();
    /// The same for a given index.
    void ShowSet(int setIndex);
};

} // namespace game
