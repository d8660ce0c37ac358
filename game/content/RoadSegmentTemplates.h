#pragma once
// The road segment templates: a full straight road and roads with a gap on the left or right,
// each carrying a RoadSegmentController, meshes and static colliders on the ground layer.

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Resources;
class Runtime;
} // namespace engine

namespace game {

class RoadArt;
enum class SegmentType : int32_t;

/// Resource paths of the segment templates, as stage data names them.
struct RoadSegmentPaths {
    static constexpr const char* STRAIGHT = "RoadSegments/Straight";
    static constexpr const char* LEFT_HOLE = "RoadSegments/LeftHole";
    static constexpr const char* RIGHT_HOLE = "RoadSegments/RightHole";
};

/// Builds one segment (root, stretched surface with rails and gap volume, the four covers) in
/// the runtime's world, with every cover shown as authored. Allocates about ten objects.
engine::GameObject* BuildRoadSegment(engine::Runtime& runtime, const RoadArt& art, SegmentType type);

/// Registers the three templates under RoadSegmentPaths; they share `art`, which is returned
/// (a theme reaches the one road material through it).
std::shared_ptr<RoadArt> RegisterRoadSegmentTemplates(engine::Resources& resources,
                                                      std::shared_ptr<RoadArt> art = nullptr);

} // namespace game
