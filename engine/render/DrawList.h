#pragma once
// Textured, coloured triangles for the user interface and world-space labels.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/image/Image.h"

namespace engine {

struct DrawVertex {
    glm::vec3 position; ///< screen: pixels from the bottom-left, z ignored; world: world units
    glm::vec2 uv;       ///< 0..1, v down from the image's top row
    Color color;
};

/// One batch of triangles with one texture (null: plain colour) in one space.
struct DrawCommand {
    enum class Space : uint8_t { Screen, World } space = Space::Screen;
    const Image* texture = nullptr;
    /// Sample the texture's alpha only and tint with the vertex colour.
    bool alphaOnly = false;
    /// That alpha is a signed distance to an outline (0.5 on it, more inside; glyph atlases):
    /// the renderer draws the inside with an edge about one screen pixel soft at any scale.
    bool distanceField = false;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Screen commands draw in ascending order (canvas sort order, then submission order);
    /// world commands are depth-tested against the scene.
    int sortOrder = 0;
};

/// What the UI and label systems hand the renderer each frame. Filled from scratch every frame
/// by the overlay sources; the renderer draws world commands after the scene and screen
/// commands last, in order.
class DrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Appends a quad (corners in order bottom-left, bottom-right, top-right, top-left) and
    /// merges it into the last command when texture, its use, space and order match.
    void AddQuad(DrawCommand::Space space, int sortOrder, const Image* texture, bool alphaOnly,
                 const glm::vec3 corners[4], const glm::vec2 uvs[4], const Color& color,
                 bool distanceField = false) {
        alphaOnly = alphaOnly || distanceField;
        if (commands.empty() || commands.back().texture != texture || commands.back().space != space ||
            commands.back().sortOrder != sortOrder || commands.back().alphaOnly != alphaOnly ||
            commands.back().distanceField != distanceField) {
            DrawCommand cmd;
            cmd.space = space;
            cmd.texture = texture;
            cmd.alphaOnly = alphaOnly;
            cmd.distanceField = distanceField;
            cmd.sortOrder = sortOrder;
            cmd.firstIndex = static_cast<uint32_t>(indices.size());
            commands.push_back(cmd);
        }
        uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], uvs[i], color});
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t q : quad)
            indices.push_back(base + q);
        commands.back().indexCount += 6;
    }

    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
};

/// Implemented by systems that draw on top of the scene (UI canvases, world labels). The
/// renderer calls every registered source once per frame, in registration order.
class IOverlaySource {
public:
    virtual ~IOverlaySource() = default;
    virtual void BuildOverlay(DrawList& out, int screenWidth, int screenHeight) = 0;
};

} // namespace engine
