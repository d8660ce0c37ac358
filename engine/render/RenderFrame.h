#pragma once
// The description of one frame that the render system builds and a backend draws.

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

/// Per-instance data of an instanced draw, laid out as the shaders read it: the object's
/// world matrix and its three colours after per-renderer overrides. 112 bytes.
struct InstanceData {
    glm::mat4 model{1.0f};
    Color colors[COLOR_PROPERTY_COUNT];
};

/// One instanced draw: every visible renderer that shares this mesh and material.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    uint32_t firstInstance = 0; ///< into RenderFrame::instances
    uint32_t instanceCount = 0;
    /// Particles without a picture of their own: each quad is drawn as a soft round puff.
    bool softDisc = false;
};

/// Everything a backend needs, with no pointer into the scene objects: the batches own their
/// meshes and materials for the frame.
struct RenderFrame {
    uint64_t frameNumber = 0;
    int width = 0;
    int height = 0;
    bool hasCamera = false;
    Color clearColor = Color::Black();
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    RenderSettings settings;

    std::vector<InstanceData> instances;
    /// Opaque batches first, then blended ones in the order they should be drawn.
    std::vector<MeshBatch> batches;
    /// World commands, then screen commands from every overlay source (plus the tint quad).
    DrawList overlay;
    /// Indices into overlay.commands: world ones in submission order, screen ones sorted by
    /// sort order (stable).
    std::vector<uint32_t> worldCommands;
    std::vector<uint32_t> screenCommands;

    /// Draw sort order of the tint quad below and above every user interface command.
    static constexpr int TINT_UNDER_UI = INT_MIN;
    static constexpr int TINT_OVER_UI = INT_MAX;

    void Clear() {
        hasCamera = false;
        instances.clear();
        batches.clear();
        overlay.Clear();
        worldCommands.clear();
        screenCommands.clear();
    }
};

/// What one frame cost, filled by the render system (counts) and the backend (draw calls).
struct FrameStats {
    int drawCalls = 0; ///< draw commands issued (or that would be issued) to the GPU
    int batches = 0;   ///< instanced mesh draws
    int instances = 0; ///< mesh, sprite and particle instances drawn
    int culled = 0;    ///< renderers outside the view, not drawn
    int triangles = 0; ///< triangles drawn, over all instances
    int sprites = 0;   ///< sprite instances
    int particles = 0; ///< particle instances
    int overlayCommands = 0;
};

/// The draw calls a backend issues for `frame`: one per batch and one per overlay command.
inline int CountDrawCalls(const RenderFrame& frame) {
    int calls = 0;
    for (const MeshBatch& b : frame.batches)
        calls += b.instanceCount > 0 ? 1 : 0;
    for (const DrawCommand& c : frame.overlay.commands)
        calls += c.indexCount > 0 ? 1 : 0;
    return calls;
}

} // namespace engine
