/*
 * Builds the shared materials and box meshes of the road once, so that segment builders can reuse
 * them. The two static helpers work out where a gap and the surface beside it lie along x, and the
 * constructor bakes those offsets into the per-side meshes. The segment builder calls the same
 * helpers for its colliders, so mesh and collision stay aligned only while both use them.
 */
#include "game/content/RoadArt.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Color.h"
#include "engine/render/MeshShapes.h"

namespace game {

namespace {

using M = RoadMeasures;

std::shared_ptr<engine::Material> MakeMaterial(const char* name, engine::Color main, engine::Color shadow) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(engine::ColorProperty::Main, main);
    material->SetColor(engine::ColorProperty::Shadow, shadow);
    return material;
}

// A box whose reference point is not its centre: `offset` moves the box away from the origin.
std::shared_ptr<engine::Mesh> OffsetBox(const glm::vec3& size, const glm::vec3& offset,
                                        const std::string& name) {
    // The shift goes into the mesh itself, so an object using it can stay at x = 0 and still show
    // the box off-centre.
    auto mesh =
        engine::shapes::Combine({{engine::shapes::Box(size), glm::translate(glm::mat4(1.0f), offset)}});
    mesh->SetName(name);
    return mesh;
}

} // namespace

// The gap hugs the road's edge: (12 - 4.5) / 2 = 3.75, so a left gap covers x from -6 to -1.5.
float RoadArt::HoleCenterX(HoleSide side) {
    const float x = (M::ROAD_WIDTH - M::HOLE_WIDTH) * 0.5f;
    return side == LEFT ? -x : x;
}

// The remaining strip is 7.5 wide and shifts away from the gap by half the gap's width. Beside a
// left gap it is centred on 2.25 and covers -1.5 to 6, meeting the gap exactly.
float RoadArt::HoleSurfaceCenterX(HoleSide side) {
    const float x = M::HOLE_WIDTH * 0.5f;
    return side == LEFT ? x : -x;
}

RoadArt::RoadArt() {
    surfaceMaterial =
        MakeMaterial("RoadSurface", engine::Color::FromHex(0x8E939C), engine::Color::FromHex(0x5D626E));
    railMaterial =
        MakeMaterial("RoadRail", engine::Color::FromHex(0xE9EAEE), engine::Color::FromHex(0x9DA1AD));
    coverMaterial =
        MakeMaterial("RoadCover", engine::Color::FromHex(0xF2C230), engine::Color::FromHex(0xA97F1C));
    pitMaterial = MakeMaterial("RoadPit", engine::Color::FromHex(0x3B3F48), engine::Color::FromHex(0x24272E));

    const float length = M::ROAD_SEGMENT_LENGTH;
    // Lowering the box by half its thickness puts its top face at y = 0, the height on which rails
    // and covers stand.
    fullSurface = OffsetBox({M::ROAD_WIDTH, M::ROAD_THICKNESS, length}, {0, -M::ROAD_THICKNESS * 0.5f, 0},
                            "RoadSurfaceFull");
    rail = OffsetBox({M::RAIL_WIDTH, M::RAIL_HEIGHT, length}, {0, M::RAIL_HEIGHT * 0.5f, 0}, "RoadRail");
    fullCover = OffsetBox({M::ROAD_WIDTH + 2 * M::RAIL_WIDTH, M::COVER_HEIGHT, M::COVER_THICKNESS},
                          {0, M::COVER_HEIGHT * 0.5f, 0}, "RoadCoverFull");
    for (HoleSide side : {LEFT, RIGHT}) {
        const float gapX = HoleCenterX(side);
        const char* suffix = side == LEFT ? "Left" : "Right";
        holeSurface[side] = OffsetBox({M::ROAD_WIDTH - M::HOLE_WIDTH, M::ROAD_THICKNESS, length},
                                      {HoleSurfaceCenterX(side), -M::ROAD_THICKNESS * 0.5f, 0},
                                      std::string("RoadSurfaceHole") + suffix);
        auto face = engine::shapes::Box({M::HOLE_WIDTH, M::PIT_DEPTH, M::COVER_THICKNESS});
        auto wall = engine::shapes::Box({M::HOLE_WIDTH, M::COVER_HEIGHT, M::COVER_THICKNESS});
        pitFace[side] = engine::shapes::Combine(
            {{face, glm::translate(glm::mat4(1.0f), {gapX, -M::PIT_DEPTH * 0.5f, 0})}});
        pitFace[side]->SetName(std::string("RoadPitFace") + suffix);
        // The face fills y from -3 to 0 and the wall 0 to 0.6, so the two meet at road level. As
        // one mesh they share a single material.
        holeEndCover[side] = engine::shapes::Combine(
            {{face, glm::translate(glm::mat4(1.0f), {gapX, -M::PIT_DEPTH * 0.5f, 0})},
             {wall, glm::translate(glm::mat4(1.0f), {gapX, M::COVER_HEIGHT * 0.5f, 0})}});
        holeEndCover[side]->SetName(std::string("RoadHoleEndCover") + suffix);
    }
}

} // namespace game
