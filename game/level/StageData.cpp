#include "game/level/StageData.h"

namespace game {

void StageData::SaveStageObjectsData(const std::vector<StageObjectData>& list) {
    // `list` may be the stored list itself (an editor re-saving what it read): copy it first.
    std::vector<StageObjectData> copy(list.begin(), list.end());
    stageObjectsDataList.clear();
    for (StageObjectData& entry : copy)
        stageObjectsDataList.push_back(std::move(entry));
}

} // namespace game
