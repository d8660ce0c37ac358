#pragma once
// The OpenGL 3.3 core backend: instanced meshes, toon shading, fog, overlays and read-back.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlShaders.h"
#include "engine/render/IRenderBackend.h"

namespace engine {

/// Draws into the GL context current on the calling thread (the window's). Meshes and
/// textures are uploaded on first use and again when their version changes; GPU copies of
/// meshes and pictures that no longer exist are freed every few hundred frames. One instance
/// buffer holds every instance of the frame; each batch is one glDrawElementsInstanced.
class GlRenderBackend : public IRenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    /// Compiles the shaders; false with `error` set when the context cannot run them.
    bool Initialize(glsl::Dialect dialect, std::string& error);

    const char* Name() const override { return "opengl"; }
    void Draw(const RenderFrame& frame, FrameStats& stats) override;
    bool ReadPixels(Image& out) override;

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        uint64_t rejectedVersion = ~0ull; ///< version last found invalid (logged once)
        uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Image> owner; ///< set for material pictures (shared-owned)
        bool owned = false;
        uint64_t version = 0;
        uint64_t serial = 0; ///< which picture was uploaded (addresses are reused)
        int width = 0, height = 0;
        uint32_t id = 0;
        uint64_t lastUsed = 0;
    };
    struct Program {
        uint32_t id = 0;
        int viewProjection = -1, cameraPosition = -1, texture = -1, useTexture = -1, alphaOnly = -1,
            lightDirection = -1, toon = -1, fogColor = -1, fog = -1, matrix = -1, softDisc = -1,
            distanceField = -1;
    };

    bool Build(Program& p, const std::string& vs, const std::string& fs, std::string& error);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    uint32_t TextureFor(const Image* image, const std::shared_ptr<const Image>* owner);
    void Upload(GpuTexture& t, const Image& image);
    void DrawBatches(const RenderFrame& frame, bool blended, int& calls);
    void DrawOverlay(const RenderFrame& frame, const std::vector<uint32_t>& commands, bool world, int& calls);
    void Collect(uint64_t frameNumber);

    Program _toon, _unlit, _overlay;
    uint32_t _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    uint32_t _overlayVao = 0, _overlayVertices = 0, _overlayIndices = 0;
    uint32_t _white = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Image*, GpuTexture> _textures;
    uint64_t _frames = 0;
    int _width = 0, _height = 0;
    bool _ready = false;
};

} // namespace engine
