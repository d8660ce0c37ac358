#include "game/level/LevelMaker.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/GameConstants.h"
#include "game/level/AbstractEndLevelController.h"
#include "game/level/LevelTheme.h"
#include "game/level/RoadSegmentController.h"
#include "game/level/StageDataLoader.h"
#include "game/level/StageObjects.h"

namespace game {

namespace {

// The progress bar reaches its end this many units before the ending.
constexpr float END_MARGIN = 10.0f;

// 0 .. count-1 in bit-reversed order: each step lands between the places already visited.
std::vector<size_t> SpreadOrder(size_t count) {
    int bits = 0;
    while ((size_t{1} << bits) < count)
        ++bits;
    std::vector<size_t> order;
    order.reserve(count);
    for (size_t k = 0; k < (size_t{1} << bits); ++k) {
        size_t r = 0;
        for (int b = 0; b < bits; ++b)
            if ((k >> b) & 1u)
                r |= size_t{1} << (bits - 1 - b);
        if (r < count)
            order.push_back(r);
    }
    return order;
}

} // namespace

void LevelMaker::SetUp(int stageID) {
    int built = -1;
    StageData data = LoadStageData(GetRuntime().GetResources(), stageID, &built);
    Build(std::move(data), built);
    // Last, so the theme sees the measured road; themed by the level asked for, even when its
    // road fell back to another level's data.
    LevelTheme::Apply(*this, stageID);
}

void LevelMaker::Build(StageData data, int builtStageID) {
    ClearBuiltLevel();
    _currentStageData = std::move(data);
    _builtStageID = builtStageID;
    _roadSengments = _currentStageData.GetRoadSegments();
    _endLevelSegment = _currentStageData.EndSegment;
    GenerateRoad();
    GenerateStageObjects();
}

void LevelMaker::ClearBuiltLevel() {
    engine::World& world = GetWorld();
    for (auto& object : _segmentObjects)
        if (engine::GameObject* go = object.Get())
            world.Destroy(go);
    if (engine::GameObject* go = _endLevelObject.Get())
        world.Destroy(go);
    for (auto& object : _stageObjects)
        if (engine::GameObject* go = object.Get())
            world.Destroy(go);
    _segmentObjects.clear();
    _segments.clear();
    _endLevelObject.Reset();
    _endLevel.Reset();
    _stageObjects.clear();
    _levelLength = 0.0f;
}

void LevelMaker::GenerateRoad() {
    engine::Resources& resources = GetRuntime().GetResources();
    const size_t count = _roadSengments.size();

    // Every copy first, so each segment can see its neighbours' shapes when it is set up. Each
    // is made at its own place on the road, and in an order that jumps along it (bit-reversed
    // indices): copies made in road order would join the physics tree as one long chain, and
    // building would take time growing with the square of the road.
    _segmentObjects.assign(count, nullptr);
    _segments.assign(count, nullptr);
    std::vector<float> starts(count, 0.0f);
    for (size_t i = 1; i < count; ++i)
        starts[i] = starts[i - 1] + static_cast<float>(_roadSengments[i - 1].Length);
    for (size_t i : SpreadOrder(count)) {
        const glm::vec3 at(0.0f, 0.0f, starts[i]);
        const std::string& path = _roadSengments[i].Segment;
        if (path.empty())
            continue; // a gap by design
        if (!resources.HasTemplate(path)) {
            engine::Log::Error("Level " + std::to_string(_builtStageID) + ": road segment " +
                               std::to_string(i) + " names the unknown template '" + path +
                               "'; its length is left empty");
            continue;
        }
        engine::GameObject* copy = resources.InstantiateAt(path, at, GetTransform());
        if (copy == nullptr)
            continue;
        _segmentObjects[i] = copy;
        RoadSegmentController* controller = copy->GetComponent<RoadSegmentController>();
        if (controller == nullptr)
            engine::Log::Error("Template '" + path +
                               "' has no RoadSegmentController; it is placed unstretched");
        _segments[i] = controller;
    }

    glm::vec3 p(0.0f);
    for (size_t i = 0; i < count; ++i) {
        const int length = _roadSengments[i].Length;
        if (RoadSegmentController* segment = _segments[i].Get()) {
            RoadSegmentController* before = i > 0 ? _segments[i - 1].Get() : nullptr;
            RoadSegmentController* after = i + 1 < count ? _segments[i + 1].Get() : nullptr;
            segment->SetUpSegment(p, length, before, after);
            if (i == 0)
                segment->TurnOffBackCover();
            if (i + 1 == count)
                segment->TurnOffFrontCover();
        } else if (engine::GameObject* copy = _segmentObjects[i].Get()) {
            copy->GetTransform().SetPosition(p);
        }
        _levelLength += static_cast<float>(length);
        p.z += static_cast<float>(length);
    }
    PlaceEnding(p);
    _levelLength -= END_MARGIN;
}

void LevelMaker::PlaceEnding(const glm::vec3& localPosition) {
    const std::string& path = _endLevelSegment.Segment;
    if (path.empty()) {
        if (_builtStageID >= 0)
            engine::Log::Error("Level " + std::to_string(_builtStageID) + " names no ending");
        return;
    }
    engine::GameObject* copy = GetRuntime().GetResources().Instantiate(path, &GetTransform());
    if (copy == nullptr)
        return; // Resources has named the unknown or failing template
    copy->GetTransform().SetLocalPosition(localPosition);
    _endLevelObject = copy;
    AbstractEndLevelController* ending = copy->GetComponent<AbstractEndLevelController>();
    if (ending == nullptr) {
        engine::Log::Error("Ending template '" + path + "' has no ending controller on its root");
        return;
    }
    _endLevel = ending;
    ending->SetUpData(_currentStageData);
}

void LevelMaker::GenerateStageObjects() {
    engine::Resources& resources = GetRuntime().GetResources();
    // An identifier with no template is left out, said once per identifier so a long list of
    // one misspelt kind stays one line.
    std::set<std::string> unknown;
    const std::vector<StageObjectData>& entries = _currentStageData.GetStageObjectsData();
    if (entries.size() > MAX_STAGE_OBJECTS)
        engine::Log::Error("Stage data '" + StageDataPath(_builtStageID) + "' lists " +
                           std::to_string(entries.size()) + " track objects; only the first " +
                           std::to_string(MAX_STAGE_OBJECTS) + " are built");
    for (size_t n = 0; n < entries.size() && n < MAX_STAGE_OBJECTS; ++n) {
        const StageObjectData& entry = entries[n];
        const std::string path = std::string(GameConstants::STAGEOBJECT_PATH) + entry.ObjectID;
        if (!resources.HasTemplate(path)) {
            if (unknown.insert(entry.ObjectID).second)
                engine::Log::Warning("Stage data '" + StageDataPath(_builtStageID) + "': the object identifier '" +
                                     entry.ObjectID + "' is unknown; its objects are left out");
            continue;
        }
        if (engine::GameObject* copy = SpawnStageObject(resources, entry))
            _stageObjects.emplace_back(copy);
    }
}

std::vector<RoadSegmentController*> LevelMaker::GetSegmentControllers() const {
    std::vector<RoadSegmentController*> out;
    out.reserve(_segments.size());
    for (const auto& segment : _segments)
        out.push_back(segment.Get());
    return out;
}

bool LevelMaker::OpenGapEndsAt(float z) {
    // A bridge's own origin sits at the gap's near end, give or take a deck's overhang.
    constexpr float NEAR_END_SLACK = 2.0f;
    float from = 0.0f;
    for (size_t i = 0; i < _roadSengments.size(); ++i) {
        const float to = from + static_cast<float>(_roadSengments[i].Length);
        if (i < _segments.size() && _segments[i].Get() == nullptr && z >= from - NEAR_END_SLACK && z <= to) {
            if (RoadSegmentController* before = i > 0 && i - 1 < _segments.size() ? _segments[i - 1].Get() : nullptr)
                before->TurnOffFrontCover();
            if (RoadSegmentController* after = i + 1 < _segments.size() ? _segments[i + 1].Get() : nullptr)
                after->TurnOffBackCover();
            return true;
        }
        from = to;
    }
    return false;
}

AbstractEndLevelController* LevelMaker::GetEndLevel() const {
    return _endLevel.Get();
}

std::vector<engine::GameObject*> LevelMaker::GetStageObjects() const {
    std::vector<engine::GameObject*> out;
    for (const auto& object : _stageObjects)
        if (engine::GameObject* go = object.Get())
            out.push_back(go);
    return out;
}

} // namespace game
