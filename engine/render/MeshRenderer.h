#pragma once
// Draws a shared mesh with a shared material at its object's transform.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/FlipBook.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Renderers that share a mesh and a material are drawn together in one instanced draw.
/// Colour overrides (SetColor) belong to this renderer only and travel in the instance data,
/// so they neither change the shared material nor split the batch. A flip-book on the same
/// object turns its own page only; the renderer takes the frame when its mesh is next read
/// (one shared-pointer assignment), so a headless crowd's thousands of books never pay for
/// frames nobody draws.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : _mesh(std::move(mesh)), _material(std::move(material)) {}

    const std::shared_ptr<Mesh>& GetMesh() const {
        if (_book != nullptr && _book->ShownVersion() != _bookVersion)
            TakeBookFrame();
        return _mesh;
    }
    /// A mesh set by hand shows until this renderer's flip-book turns to its next frame.
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        if (_book != nullptr)
            _bookVersion = _book->ShownVersion();
        _mesh = std::move(mesh);
    }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// Overrides one colour for this renderer only ("_Color", "_HColor", "_SColor"); an unknown
    /// name logs a warning and returns false.
    bool SetColor(std::string_view property, const Color& color);
    void SetColor(ColorProperty property, const Color& color);
    /// The override if set, else the material's colour (white without a material).
    Color GetColor(std::string_view property) const;
    Color GetColor(ColorProperty property) const;
    bool HasColorOverride(ColorProperty property) const {
        return (_overrideMask >> static_cast<int>(property)) & 1u;
    }
    void ClearColorOverride(ColorProperty property) {
        _overrideMask &= static_cast<uint8_t>(~(1u << static_cast<int>(property)));
    }
    void ClearColorOverrides() { _overrideMask = 0; }
    /// The three colours this renderer draws with, overrides applied.
    void ResolveColors(Color out[COLOR_PROPERTY_COUNT]) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class RenderList;
    friend class FlipBook;

    void TakeBookFrame() const;

    // A read takes the flip-book's current frame, so both change in const reads (main thread
    // only, like all renderer state).
    mutable std::shared_ptr<Mesh> _mesh;
    const FlipBook* _book = nullptr; // the book on this object that this renderer follows
    mutable uint32_t _bookVersion = 0; // the book's frame last taken (or overridden by hand)
    std::shared_ptr<Material> _material;
    Color _overrides[COLOR_PROPERTY_COUNT];
    uint8_t _overrideMask = 0;
    int _renderSlot = -1;
};

} // namespace engine
