#pragma once
// The description of one level: its road segments in order, its ending and its track objects,
// as read from "LevelData2/StageData_Lv_<n>".

#include <vector>

#include "game/level/EndLevelSegment.h"
#include "game/level/RoadSegment.h"
#include "game/level/StageObjectData.h"

namespace game {

/// Plain data; its JSON members are the field names below, in this order. Read-only while a
/// level plays; authoring tools replace the object list through SaveStageObjectsData.
class StageData {
public:
    /// The track objects, in the order in which they are created.
    std::vector<StageObjectData> stageObjectsDataList;
    /// The level's ending.
    EndLevelSegment EndSegment;

    /// The live object list (changes to it change this stage data).
    std::vector<StageObjectData>& GetStageObjectsData() { return stageObjectsDataList; }
    const std::vector<StageObjectData>& GetStageObjectsData() const { return stageObjectsDataList; }
    /// Empties the stored list, then appends a copy of every entry of `list` in order, so later
    /// changes to `list` do not reach this stage data.
    void SaveStageObjectsData(const std::vector<StageObjectData>& list);

    /// The road from start to end.
    const std::vector<RoadSegment>& GetRoadSegments() const { return _roadSegments; }
    void SetRoadSegments(std::vector<RoadSegment> segments) { _roadSegments = std::move(segments); }

    template <class V>
    void Visit(V& v) {
        v("_roadSegments", _roadSegments);
        v("EndSegment", EndSegment);
        v("stageObjectsDataList", stageObjectsDataList);
    }

    friend bool operator==(const StageData&, const StageData&) = default;

private:
    std::vector<RoadSegment> _roadSegments;
};

} // namespace game
