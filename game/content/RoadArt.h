#pragma once
// The meshes and materials every road segment copy shares: one surface material for all road
// pieces (a theme textures or tints it once), rails, covers and the walls of the gaps.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

/// Road measures, in world units. Segments are authored ROAD_SEGMENT_LENGTH long and stretched
/// by the level maker; the road's top is at y = 0.
struct RoadMeasures {
    static constexpr float ROAD_WIDTH = 12.0f;
    static constexpr float ROAD_SEGMENT_LENGTH = 10.0f;
    static constexpr float ROAD_THICKNESS = 1.0f;
    /// Width of the missing strip of a hole segment, from the road's edge inwards.
    static constexpr float HOLE_WIDTH = 4.5f;
    static constexpr float RAIL_WIDTH = 0.3f;
    static constexpr float RAIL_HEIGHT = 0.5f;
    static constexpr float COVER_HEIGHT = 0.6f;
    static constexpr float COVER_THICKNESS = 0.3f;
    /// How far the end faces of a gap reach below the road's top.
    static constexpr float PIT_DEPTH = 3.0f;
};

/// Built once (allocates a few small meshes) and shared by every template factory that lays
/// road, so all copies draw in a handful of instanced batches.
class RoadArt {
public:
    RoadArt();

    std::shared_ptr<engine::Material> surfaceMaterial; ///< the one road material
    std::shared_ptr<engine::Material> railMaterial;
    std::shared_ptr<engine::Material> coverMaterial;
    std::shared_ptr<engine::Material> pitMaterial;

    /// Which side a hole segment's gap is on; indexes the per-side meshes below.
    enum HoleSide { LEFT = 0, RIGHT = 1 };
    /// Centre of the gap along x for a side (-3.75 for the left gap).
    static float HoleCenterX(HoleSide side);
    /// Centre of the remaining surface along x for a side (+2.25 beside a left gap).
    static float HoleSurfaceCenterX(HoleSide side);

    // Every mesh is centred on z = 0 (covers straddle the joint they close); offsets along x
    // are part of the mesh, because the level maker places covers and the surface at x = 0.

    /// Full-width surface, top face at y = 0.
    std::shared_ptr<engine::Mesh> fullSurface;
    /// The surface beside a gap: ROAD_WIDTH - HOLE_WIDTH wide.
    std::shared_ptr<engine::Mesh> holeSurface[2];
    /// One side rail standing on y = 0, centred on x = 0.
    std::shared_ptr<engine::Mesh> rail;
    /// A full-width low wall standing on y = 0.
    std::shared_ptr<engine::Mesh> fullCover;
    /// The end of a gap where the road stops: a low wall across the gap and the gap's end face
    /// below it.
    std::shared_ptr<engine::Mesh> holeEndCover[2];
    /// The end face of a gap that meets a differently shaped road, hanging below y = 0.
    std::shared_ptr<engine::Mesh> pitFace[2];
};

} // namespace game
