#include "game/content/RoadSegmentTemplates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/content/RoadArt.h"
#include "game/core/GameConstants.h"
#include "game/level/RoadSegmentController.h"
#include "game/level/SegmentType.h"
#include "game/track/FallDetector.h"

namespace game {

namespace {

using M = RoadMeasures;

// The physics layer of a gap's fall volume: the fall detector keeps its trigger on the default
// layer so that only stickman bodies, not the road, meet it.
constexpr int DEFAULT_LAYER = 0;

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& localPosition, int layer = GameConstants::GROUND_LAYER) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->GetTransform().SetLocalPosition(localPosition);
    go->SetLayer(layer);
    return go;
}

void Draw(engine::GameObject& go, const std::shared_ptr<engine::Mesh>& mesh,
          const std::shared_ptr<engine::Material>& material) {
    go.AddComponent<engine::MeshRenderer>(mesh, material);
}

engine::BoxCollider* Solid(engine::GameObject& go, const glm::vec3& size, const glm::vec3& center) {
    auto* box = go.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    return box;
}

const char* NameOf(SegmentType type) {
    switch (type) {
    case SegmentType::leftHole:
        return "RoadSegment_LeftHole";
    case SegmentType::rightHole:
        return "RoadSegment_RightHole";
    case SegmentType::straight:
        break;
    }
    return "RoadSegment_Straight";
}

} // namespace

engine::GameObject* BuildRoadSegment(engine::Runtime& runtime, const RoadArt& art, SegmentType type) {
    engine::World& world = runtime.GetWorld();
    const float length = M::ROAD_SEGMENT_LENGTH;
    const float railX = (M::ROAD_WIDTH + M::RAIL_WIDTH) * 0.5f;
    const bool hole = type != SegmentType::straight;
    const RoadArt::HoleSide side = type == SegmentType::rightHole ? RoadArt::RIGHT : RoadArt::LEFT;

    engine::GameObject* root = world.CreateGameObject(NameOf(type));
    root->SetLayer(GameConstants::GROUND_LAYER);

    // The surface, pivot at its centre, with everything that runs the segment's length.
    engine::GameObject* middle = Child(world, *root, "MiddleSegment", {0, 0, length * 0.5f});
    const glm::vec3 railSize(M::RAIL_WIDTH, M::RAIL_HEIGHT, length);
    if (!hole) {
        Draw(*middle, art.fullSurface, art.surfaceMaterial);
        Solid(*middle, {M::ROAD_WIDTH, M::ROAD_THICKNESS, length}, {0, -M::ROAD_THICKNESS * 0.5f, 0});
        for (float x : {-railX, railX}) {
            engine::GameObject* rail = Child(world, *middle, x < 0 ? "LeftRail" : "RightRail", {x, 0, 0});
            Draw(*rail, art.rail, art.railMaterial);
            Solid(*rail, railSize, {0, M::RAIL_HEIGHT * 0.5f, 0});
        }
    } else {
        const float surfaceX = RoadArt::HoleSurfaceCenterX(side);
        Draw(*middle, art.holeSurface[side], art.surfaceMaterial);
        Solid(*middle, {M::ROAD_WIDTH - M::HOLE_WIDTH, M::ROAD_THICKNESS, length},
              {surfaceX, -M::ROAD_THICKNESS * 0.5f, 0});
        // Only the solid side keeps its rail: the gap's side is open so the crowd can fall off.
        const float x = side == RoadArt::LEFT ? railX : -railX;
        engine::GameObject* rail = Child(world, *middle, x < 0 ? "LeftRail" : "RightRail", {x, 0, 0});
        Draw(*rail, art.rail, art.railMaterial);
        Solid(*rail, railSize, {0, M::RAIL_HEIGHT * 0.5f, 0});
        // The volume over the gap in which a stickman starts to fall.
        engine::GameObject* fall = Child(world, *middle, "FallVolume", {0, 0, 0}, DEFAULT_LAYER);
        Solid(*fall, {M::HOLE_WIDTH, 2.0f, length}, {RoadArt::HoleCenterX(side), -0.5f, 0})->SetTrigger(true);
        fall->AddComponent<FallDetector>();
    }

    // Covers. The level maker moves the far ones to the stretched end.
    RoadSegmentController::Parts parts;
    parts.segmentType = type;
    parts.middleSegment = middle;
    parts.segmentLength = length;
    const float t = M::COVER_THICKNESS;
    if (!hole) {
        const glm::vec3 wall(M::ROAD_WIDTH + 2 * M::RAIL_WIDTH, M::COVER_HEIGHT, t);
        parts.frontCover = Child(world, *root, "FrontCover", {0, 0, length});
        parts.backCover = Child(world, *root, "BackCover", {0, 0, 0});
        for (engine::GameObject* cover : {parts.frontCover, parts.backCover}) {
            Draw(*cover, art.fullCover, art.coverMaterial);
            Solid(*cover, wall, {0, M::COVER_HEIGHT * 0.5f, 0});
        }
    } else {
        const float gapX = RoadArt::HoleCenterX(side);
        // Where the gap meets a road of another shape: the gap's end face, below the road.
        parts.frontCover = Child(world, *root, "FrontCover", {0, 0, length});
        parts.backCover = Child(world, *root, "BackCover", {0, 0, 0});
        for (engine::GameObject* cover : {parts.frontCover, parts.backCover})
            Draw(*cover, art.pitFace[side], art.pitMaterial);
        // Where the road itself starts or stops: a low wall across the gap above its end face.
        parts.emptyRoadFrontCover = Child(world, *root, "EmptyRoadFrontCover", {0, 0, length});
        parts.emptyRoadBackCover = Child(world, *root, "EmptyRoadBackCover", {0, 0, 0});
        for (engine::GameObject* cover : {parts.emptyRoadFrontCover, parts.emptyRoadBackCover}) {
            Draw(*cover, art.holeEndCover[side], art.coverMaterial);
            Solid(*cover, {M::HOLE_WIDTH, M::COVER_HEIGHT, t}, {gapX, M::COVER_HEIGHT * 0.5f, 0});
        }
    }
    root->AddComponent<RoadSegmentController>()->SetParts(parts);
    return root;
}

std::shared_ptr<RoadArt> RegisterRoadSegmentTemplates(engine::Resources& resources,
                                                      std::shared_ptr<RoadArt> art) {
    if (!art)
        art = std::make_shared<RoadArt>();
    const struct {
        const char* path;
        SegmentType type;
    } templates[] = {
        {RoadSegmentPaths::STRAIGHT, SegmentType::straight},
        {RoadSegmentPaths::LEFT_HOLE, SegmentType::leftHole},
        {RoadSegmentPaths::RIGHT_HOLE, SegmentType::rightHole},
    };
    for (const auto& t : templates)
        resources.RegisterTemplate(t.path, [art, type = t.type](engine::Runtime& runtime) {
            return BuildRoadSegment(runtime, *art, type);
        });
    return art;
}

} // namespace game
