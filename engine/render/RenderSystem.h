#pragma once
// The frame's draw step: gathers cameras, renderers, sprites, particles and overlays into a
// frame description and hands it to a backend.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Runtime;

/// Joins the frame at the render step. Renderers, sprites, particle systems and cameras
/// register themselves while they run, so a frame walks only what can be drawn: O(renderers)
/// with one hash look-up each, and one instanced draw per (mesh, material) pair however large
/// the crowd. Components that were already running when the system was added are picked up
/// by a scan at the first frame.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<IRenderBackend> backend);
    ~RenderSystem() override;

    /// The render system of `runtime`, or null when it has none (plain logic tests).
    static RenderSystem* Find(Runtime& runtime);

    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }
    IRenderBackend& Backend() { return *_backend; }

    /// Overlay sources (UI canvases, world labels) are called once per frame, in the order they
    /// were added. A source must be removed before it is destroyed.
    void AddOverlaySource(IOverlaySource* source);
    void RemoveOverlaySource(IOverlaySource* source);

    /// The enabled camera with the highest depth, or null.
    Camera* MainCamera() const;

    /// The last frame's description and costs.
    const RenderFrame& LastFrame() const { return _frame; }
    const FrameStats& LastStats() const { return _stats; }
    /// Reads the last drawn frame back from the backend (false for the null backend).
    bool CaptureFrame(Image& out) { return _backend->ReadPixels(out); }

    /// Builds the frame description without drawing it (what OnRender does before the backend,
    /// unless the backend wants no descriptions: then OnRender hands it an empty frame).
    void BuildFrame(Runtime& runtime);
    void OnRender(Runtime& runtime) override;

    // Registration, called by the components from OnEnable / OnDisable.
    void Register(MeshRenderer* r) { _meshRenderers.Add(r); }
    void Unregister(MeshRenderer* r) { _meshRenderers.Remove(r); }
    void Register(SpriteRenderer* r) { _sprites.Add(r); }
    void Unregister(SpriteRenderer* r) { _sprites.Remove(r); }
    void Register(ParticleSystem* p) { _particleSystems.Add(p); }
    void Unregister(ParticleSystem* p) { _particleSystems.Remove(p); }
    void Register(Camera* c) { _cameras.Add(c); }
    void Unregister(Camera* c) { _cameras.Remove(c); }
    void Register(DirectionalLight* l) { _lights.Add(l); }
    void Unregister(DirectionalLight* l) { _lights.Remove(l); }
    size_t MeshRendererCount() const { return _meshRenderers.Size(); }

private:
    struct BatchKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };
    struct SpriteMaterial {
        std::weak_ptr<Image> image;
        std::shared_ptr<Material> material;
    };

    void ScanWorld(Runtime& runtime);
    void AddMeshBatches(const glm::vec4 planes[6], uint32_t mask);
    void AddSprites(uint32_t mask, const glm::quat& cameraRotation);
    void AddParticles(uint32_t mask, const glm::quat& cameraRotation);
    void AddOverlays(int width, int height);
    std::shared_ptr<Material> MaterialForSprite(const std::shared_ptr<Image>& image);

    std::unique_ptr<IRenderBackend> _backend;
    RenderSettings _settings;
    RenderFrame _frame;
    FrameStats _stats;
    bool _scanned = false;

    RenderList<MeshRenderer> _meshRenderers;
    RenderList<SpriteRenderer> _sprites;
    RenderList<ParticleSystem> _particleSystems;
    RenderList<Camera> _cameras;
    RenderList<DirectionalLight> _lights;
    std::vector<IOverlaySource*> _overlaySources;

    // Scratch reused every frame so that a steady frame does not allocate.
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> _batchIndex;
    std::vector<uint32_t> _rendererBatch;
    std::vector<uint32_t> _batchFill;
    std::vector<uint32_t> _batchCounts;
    std::vector<BatchKey> _batchKeys;
    std::vector<uint32_t> _batchOrder;
    std::vector<uint32_t> _batchSlot;

    std::shared_ptr<Mesh> _quad;
    std::shared_ptr<Material> _defaultParticleMaterial;
    std::unordered_map<const Image*, SpriteMaterial> _spriteMaterials;
    std::shared_ptr<Material> _plainSpriteMaterial;
};

} // namespace engine
