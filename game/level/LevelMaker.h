#pragma once
// Turns a level number into a playable level in the current scene: loads its stage data, lays
// the road segments end to end along +z, places the ending after the last one, creates the
// track objects and measures the level's length.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/StageData.h"

namespace engine {
class GameObject;
}

namespace game {

class AbstractEndLevelController;
class RoadSegmentController;

/// The gameplay scene and the level viewer build their level through SetUp, once per scene.
/// The road starts at the world's origin (the level maker stands there); segments and the
/// ending are children of the level maker, track objects roots of the scene.
class LevelMaker : public engine::Component {
public:
    /// The most track objects one level builds (authored levels hold dozens); a list past it is
    /// cut there with one error rather than stalling the build on copies piled on one spot.
    static constexpr size_t MAX_STAGE_OBJECTS = 5000;

    /// Builds the whole level of `stageID` (level 0 stands in for a missing or damaged one).
    /// Calling it again first destroys what the previous call built.
    void SetUp(int stageID);
    /// Builds `data` as the level `builtStageID` names (tools and benchmarks that make their
    /// own road); SetUp is this with the stage data it loaded.
    void Build(StageData data, int builtStageID);

    const StageData& GetCurrentStageData() const { return _currentStageData; }
    StageData& GetCurrentStageData() { return _currentStageData; }
    /// Sum of the segment lengths minus 10, in world units (0 before SetUp): the crowd's
    /// progress reaches 1 a little before the ending.
    float GetLevelLength() const { return _levelLength; }

    /// The level actually built: `stageID`, 0 when it fell back, -1 for the empty level.
    int GetBuiltStageID() const { return _builtStageID; }
    /// The copied road list and ending of the stage data.
    const std::vector<RoadSegment>& GetRoadSegments() const { return _roadSengments; }
    const EndLevelSegment& GetEndLevelSegment() const { return _endLevelSegment; }
    /// The laid segments, one per road entry in order; null where the entry made no segment.
    std::vector<RoadSegmentController*> GetSegmentControllers() const;
    /// The placed ending, or null.
    AbstractEndLevelController* GetEndLevel() const;
    /// The track objects created, in list order (entries without a template are not here).
    std::vector<engine::GameObject*> GetStageObjects() const;
    /// A bridge stands at world z `z`, from a little before a gap (a road entry without a
    /// template) to its far end: the walls the road puts up at that gap's two ends come down,
    /// so that the crowd walks onto the bridge and off it. Left standing, the far wall held
    /// back every body the crowd did not push over it, and a fight just after the bridge could
    /// then never end. False when no gap is there.
    bool OpenGapEndsAt(float z);

private:
    void ClearBuiltLevel();
    void GenerateRoad();
    void PlaceEnding(const glm::vec3& localPosition);
    void GenerateStageObjects();

    StageData _currentStageData;
    std::vector<RoadSegment> _roadSengments;
    EndLevelSegment _endLevelSegment;
    float _levelLength = 0.0f;
    int _builtStageID = -1;

    std::vector<engine::Ref<engine::GameObject>> _segmentObjects;
    std::vector<engine::Ref<RoadSegmentController>> _segments;
    engine::Ref<engine::GameObject> _endLevelObject;
    engine::Ref<AbstractEndLevelController> _endLevel;
    std::vector<engine::Ref<engine::GameObject>> _stageObjects;
};

} // namespace game
