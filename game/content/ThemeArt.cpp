/*
 * Builds the scenery meshes from simple shapes and hands out the ground colours, road patterns,
 * fog picture and materials that go with them. Each scenery function places a few shapes with At,
 * merges them with Combine and returns a dark and a light mesh, in that order. The constructor
 * makes these meshes and the ground plane up front, so FindScenery only reads. Patterns, materials
 * and the fog picture are made on first request and kept in members, so callers share one object
 * and a change to it shows wherever it is used.
 */
#include "game/content/ThemeArt.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshShapes.h"

namespace game {

namespace {

using engine::shapes::MeshPart;

// The scale acts first, then the turn about y, then the move, so an uneven scale follows the
// shape's own axes and the position is not scaled.
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f), float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), {0, 1, 0});
    return glm::scale(m, scale);
}

std::shared_ptr<engine::Mesh> Named(std::shared_ptr<engine::Mesh> mesh, const std::string& name) {
    mesh->SetName(name);
    return mesh;
}

// The result fills SceneryMeshes by position: the trunk is dark, the crown light. Lifting the
// trunk by half its 2.4 height puts the foot of a shape centred on its origin at y = 0.
SceneryMeshes Tree() {
    auto trunk = engine::shapes::Cylinder(0.35f, 2.4f, 8);
    auto crown = engine::shapes::Sphere(1.0f, 10, 8);
    return {Named(engine::shapes::Combine({{trunk, At({0, 1.2f, 0})}}), "SceneryTreeTrunk"),
            Named(engine::shapes::Combine({{crown, At({0, 3.2f, 0}, glm::vec3(1.7f, 1.5f, 1.7f))},
                                           {crown, At({0.9f, 2.6f, 0.3f}, glm::vec3(1.0f))}}),
                  "SceneryTreeCrown")};
}

// The needles come first and so take the dark part, the reverse of Tree. The cones start 1.6 and
// 1.4 apart but are 2.4 and 2.2 tall, so each runs into the next and no gap shows.
SceneryMeshes Pine() {
    auto trunk = engine::shapes::Cylinder(0.3f, 1.6f, 8);
    auto cone = engine::shapes::Cone(1.0f, 1.0f, 10);
    return {Named(engine::shapes::Combine({{cone, At({0, 1.2f, 0}, {1.8f, 2.4f, 1.8f})},
                                           {cone, At({0, 2.8f, 0}, {1.3f, 2.2f, 1.3f})},
                                           {cone, At({0, 4.2f, 0}, {0.8f, 1.8f, 0.8f})}}),
                  "SceneryPineNeedles"),
            Named(engine::shapes::Combine({{trunk, At({0, 0.8f, 0})}}), "SceneryPineTrunk")};
}

// One ball serves for both parts. The 20 and 35 degree turns show only because the x and z scales
// differ.
SceneryMeshes Rock() {
    auto ball = engine::shapes::Sphere(1.0f, 8, 6);
    return {Named(engine::shapes::Combine({{ball, At({0, 0.4f, 0}, {2.2f, 1.4f, 1.8f}, 20.0f)},
                                           {ball, At({1.6f, 0.2f, 0.8f}, {1.0f, 0.8f, 1.0f})}}),
                  "SceneryRock"),
            Named(engine::shapes::Combine({{ball, At({-0.4f, 1.4f, 0.1f}, {1.0f, 0.5f, 0.9f}, 35.0f)}}),
                  "SceneryRockMoss")};
}

SceneryMeshes Building() {
    auto box = engine::shapes::Box();
    // The bands sit at y = 1.6, 3.6, 5.6, 7.6 and 9.6, below the wall's top at 11. Their 4.15
    // width against the wall's 4.0 leaves 0.075 on each side; at equal width the faces would
    // coincide and flicker.
    std::vector<MeshPart> windows;
    // Lit window bands on every floor, standing a little proud of the walls.
    for (int floor = 0; floor < 5; ++floor)
        windows.push_back({box, At({0, 1.6f + floor * 2.0f, 0}, {4.15f, 0.7f, 4.15f})});
    return {Named(engine::shapes::Combine({{box, At({0, 5.5f, 0}, {4.0f, 11.0f, 4.0f})},
                                           {box, At({0, 11.3f, 0}, {2.0f, 0.6f, 2.0f})}}),
                  "SceneryBuilding"),
            Named(engine::shapes::Combine(windows), "SceneryBuildingWindows")};
}

SceneryMeshes Cactus() {
    auto stem = engine::shapes::Capsule(0.45f, 4.5f, 10, 4);
    auto arm = engine::shapes::Capsule(0.3f, 1.8f, 8, 3);
    auto elbow = engine::shapes::Capsule(0.3f, 1.4f, 8, 3);
    auto mound = engine::shapes::Sphere(1.0f, 10, 6);
    // At turns only about y, so the elbows get a separate quarter turn about z, applied before At,
    // which lays the upright capsule along x to join stem and arm.
    return {Named(engine::shapes::Combine({{stem, At({0, 2.25f, 0})},
                                           {elbow, At({0.7f, 2.0f, 0}, glm::vec3(1.0f), 0.0f) *
                                                       glm::rotate(glm::mat4(1.0f), glm::radians(90.0f),
                                                                   {0, 0, 1})},
                                           {arm, At({1.3f, 2.7f, 0})},
                                           {elbow, At({-0.6f, 2.9f, 0}) *
                                                       glm::rotate(glm::mat4(1.0f), glm::radians(90.0f),
                                                                   {0, 0, 1})},
                                           {arm, At({-1.1f, 3.5f, 0})}}),
                  "SceneryCactus"),
            Named(engine::shapes::Combine({{mound, At({0, 0, 0}, {1.6f, 0.4f, 1.6f})}}), "SceneryCactusMound")};
}

SceneryMeshes Crystal() {
    auto cone = engine::shapes::Cone(1.0f, 1.0f, 6);
    auto ball = engine::shapes::Sphere(1.0f, 8, 6);
    // The order is stretch, tilt, move: scaling after the tilt would skew the cone. A positive
    // tilt leans towards -x, so the spike at x = 0.7 takes -25 and the one at x = -0.6 takes 30,
    // and both lean outwards.
    auto spike = [&](const glm::vec3& base, float height, float radius, float tilt) {
        return MeshPart{cone, At(base) * glm::rotate(glm::mat4(1.0f), glm::radians(tilt), {0, 0, 1}) *
                                  glm::scale(glm::mat4(1.0f), {radius, height, radius})};
    };
    return {Named(engine::shapes::Combine({{ball, At({0, 0.2f, 0}, {2.0f, 0.9f, 1.8f})}}), "SceneryCrystalBase"),
            Named(engine::shapes::Combine({spike({0, 0.5f, 0}, 5.0f, 0.7f, 0.0f),
                                           spike({0.7f, 0.5f, 0.3f}, 3.2f, 0.5f, -25.0f),
                                           spike({-0.6f, 0.5f, -0.2f}, 2.6f, 0.45f, 30.0f)}),
                  "SceneryCrystal")};
}

SceneryMeshes Iceberg() {
    auto cone = engine::shapes::Cone(1.0f, 1.0f, 7);
    return {Named(engine::shapes::Combine({{cone, At({0, 0, 0}, {3.0f, 1.0f, 2.6f})}}), "SceneryIcebergFoot"),
            Named(engine::shapes::Combine({{cone, At({0, 0.5f, 0}, {2.2f, 5.0f, 2.0f})},
                                           {cone, At({1.4f, 0.5f, 0.6f}, {1.2f, 3.0f, 1.2f})}}),
                  "SceneryIceberg")};
}

} // namespace

ThemeArt::ThemeArt() {
    _scenery["Tree"] = Tree();
    _scenery["Pine"] = Pine();
    _scenery["Rock"] = Rock();
    _scenery["Building"] = Building();
    _scenery["Cactus"] = Cactus();
    _scenery["Crystal"] = Crystal();
    _scenery["Iceberg"] = Iceberg();
    _groundPlane = Named(engine::shapes::Plane(1.0f, 1.0f, 1), "ThemeGround");
}

// The pointer leads into the map, which is not changed after construction, so it stays good as
// long as this ThemeArt lives.
const SceneryMeshes* ThemeArt::FindScenery(const std::string& kind) const {
    auto it = _scenery.find(kind);
    return it == _scenery.end() ? nullptr : &it->second;
}

// An unknown ground leaves `out` untouched, so the caller's earlier value survives a false return.
bool ThemeArt::GroundColor(const std::string& ground, engine::Color& out) {
    if (ground == "Sea")
        out = engine::Color::FromHex(0x2E8BC9);
    else if (ground == "Lava")
        out = engine::Color::FromHex(0xFF5A1E);
    else if (ground == "Sand")
        out = engine::Color::FromHex(0xE9C98E);
    else if (ground == "Ice")
        out = engine::Color::FromHex(0xBFDDF0);
    else
        return false;
    return true;
}

// Null has two meanings, told apart by `known`: true for an empty name or "Plain", false for a
// name with no pattern.
std::shared_ptr<engine::Image> ThemeArt::RoadPattern(const std::string& pattern, bool* known) {
    if (known != nullptr)
        *known = true;
    if (pattern.empty() || pattern == "Plain")
        return nullptr;
    if (auto it = _patterns.find(pattern); it != _patterns.end())
        return it->second;
    // 96 texels across the 12-unit road: 8 per unit. Shades multiply the road's colour.
    constexpr int WIDTH = 96;
    // Both rows get the same shade, as the pattern varies only in x.
    auto image = std::make_shared<engine::Image>(WIDTH, 2, engine::Color::White());
    auto shade = [&](int x, float value) {
        for (int y = 0; y < image->Height(); ++y)
            image->SetPixel(x, y, engine::Color(value, value, value, 1.0f));
    };
    if (pattern == "Planks") {
        // Boards a unit and a half wide, each a little lighter or darker, with dark seams.
        const float boards[] = {0.95f, 0.86f, 1.0f, 0.9f, 0.82f, 0.97f, 0.88f, 1.0f};
        // Texel 12 starts a board and is a 0.55 seam; texel 13 falls in board 1 and gets 0.86.
        // Eight boards of 12 texels fill the 96 exactly.
        for (int x = 0; x < WIDTH; ++x)
            shade(x, x % 12 == 0 ? 0.55f : boards[(x / 12) % 8]);
    } else if (pattern == "Tiles") {
        // Two-unit lanes of alternating shade with light grout between them.
        for (int x = 0; x < WIDTH; ++x)
            shade(x, x % 16 == 0 ? 1.0f : ((x / 16) % 2 == 0 ? 0.92f : 0.8f));
    } else if (pattern == "Cracks") {
        // Mottled stone with a few dark fissures at irregular places.
        for (int x = 0; x < WIDTH; ++x)
            shade(x, 0.85f + 0.1f * static_cast<float>((x * 37) % 7) / 6.0f);
        // Drawn over the mottling, so it must come second. Neighbours such as 9 and 10 make a
        // crack two texels wide, and each index must stay below WIDTH.
        for (int x : {9, 10, 31, 52, 53, 70, 88})
            shade(x, 0.35f);
    } else {
        // Returns before the cache is written, so an unknown name leaves no entry behind.
        if (known != nullptr)
            *known = false;
        return nullptr;
    }
    _patterns[pattern] = image;
    return image;
}

// The key is the colour rounded to 8 bits a channel plus the unlit flag, so colours that differ by
// less than a step can share the first one's material. A new key yields an empty slot, filled
// below through the reference.
std::shared_ptr<engine::Material> ThemeArt::MaterialFor(const engine::Color& color, bool unlit) {
    auto& slot = _materials[{color.ToRgba8(), unlit}];
    if (!slot) {
        slot = std::make_shared<engine::Material>(unlit ? "ThemeGlow" : "ThemeScenery",
                                                  unlit ? engine::ShaderKind::Unlit : engine::ShaderKind::Toon);
        slot->SetColor(engine::ColorProperty::Main, color);
        // The shadow side is the same colour a third darker, so the toon step stays readable.
        slot->SetColor(engine::ColorProperty::Shadow,
                       engine::Color(color.r * 0.65f, color.g * 0.65f, color.b * 0.7f, 1.0f));
    }
    return slot;
}

const std::shared_ptr<engine::Image>& ThemeArt::FogGradient() {
    if (!_fogGradient) {
        // Tall and thin: the overlay stretches it across the screen, so only the rows matter.
        constexpr int HEIGHT = 128;
        _fogGradient = std::make_shared<engine::Image>(4, HEIGHT);
        for (int y = 0; y < HEIGHT; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(HEIGHT - 1); // 0 at the top
            // Full at the top and zero from t = 0.55, which is row 70 of 128 onwards. The
            // smoothstep below eases both ends: row 35 has a fade of about 0.5 and an alpha of
            // about 0.5.
            const float fade = std::clamp(1.0f - t / 0.55f, 0.0f, 1.0f);
            for (int x = 0; x < 4; ++x)
                _fogGradient->SetPixel(x, y, engine::Color(1.0f, 1.0f, 1.0f, fade * fade * (3.0f - 2.0f * fade)));
        }
        _fogGradient->MarkChanged();
    }
    return _fogGradient;
}

} // namespace game
