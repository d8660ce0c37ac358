#pragma once
// Draws a shared mesh with a shared material at its object's transform.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Renderers that share a mesh and a material are drawn together in one instanced draw.
/// Colour overrides (SetColor) belong to this renderer only and travel in the instance data,
/// so they neither change the shared material nor split the batch. Swapping the mesh (a
/// flip-book frame) is one shared-pointer assignment.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : _mesh(std::move(mesh)), _material(std::move(material)) {}

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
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

    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    Color _overrides[COLOR_PROPERTY_COUNT];
    uint8_t _overrideMask = 0;
    int _renderSlot = -1;
};

} // namespace engine
