#pragma once
// A sliding bridge over a gap in the road, placed from the level's data: a row of platform
// segments laid end to end along the road, each sliding sideways back and forth a little behind
// the one before it, so the crowd must time its crossing. Stickmen that miss a segment fall
// (the bridge's fall volume, a FallDetector, covers the gap under the row).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/BridgeData.h"

namespace engine {
class BoxCollider;
}

namespace game {

class Bridge : public engine::Component, public IStageObject {
public:
    /// Builds one segment under `parent` (a unit square deck, scaled by the bridge); set by the
    /// template.
    using SegmentFactory = std::function<engine::GameObject*(engine::GameObject& parent)>;
    /// The most segments a record may ask for.
    static constexpr int MAX_SEGMENTS = 20;

    // Set by the template.
    std::string _objectID;
    SegmentFactory _bridgePrefab;
    std::array<engine::Color, 2> _bridgeColors{engine::Color(1.0f, 1.0f, 1.0f, 1.0f),
                                               engine::Color(0.5f, 0.5f, 0.5f, 1.0f)};
    /// The fall volume under the row; sized to the row at set-up.
    engine::Ref<engine::BoxCollider> _fallVolume;
    BridgeData _customParameters;

    void Start() override;
    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    void SetDataSaveInfo();
    /// Copies the record's values, places the bridge, makes the segments it lacks, lays them out
    /// and restarts their sliding.
    void SetUp();
    void SpawnNewBridge();
    /// Segment i at (-MoveDistance, 0, size.y / 2 + size.y x i) scaled (size.x, 1, size.y), in
    /// the next colour; spare segments hidden.
    void OrganizeBridge();

    const std::vector<engine::Ref<engine::GameObject>>& GetSegments() const { return _existingBridgeSegments; }
    int GetNumberOfBridge() const { return _numberOfBridge; }
    const BridgeData& GetSaveData() const { return _customParameters; }

private:
    /// Starts segment i's slide, then waits the delay before the next one.
    engine::Coroutine Co_StartBridgesMovement();

    int _numberOfBridge = 0;
    glm::vec2 _bridgeSize{7.0f, 3.0f};
    float _moveDistance = 0.0f;
    float _timePerLoop = 0.0f;
    float _timeDelayBetweenBridge = 0.0f;
    engine::CoroutineHandle _bridgeMoveCoroutine;
    std::vector<engine::Ref<engine::GameObject>> _existingBridgeSegments;
    int _colorIndex = 0;
};

} // namespace game
