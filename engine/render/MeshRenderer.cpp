/*
 * Resolves what a renderer shows: the mesh from the flip-book it follows, and each colour from its
 * own override or the material. SetColor stores the value and sets a mask bit, which GetColor and
 * ResolveColors test before falling back to the material, then to white. OnEnable and OnDisable
 * add the renderer to and remove it from the runtime's render system, if one is found.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::TakeBookFrame() const {
    // Recorded before the range check, so a book without a valid frame leaves the old mesh in
    // place and is not asked again until its version changes.
    _bookVersion = _book->ShownVersion();
    const int frame = _book->FrameIndex();
    if (frame >= 0 && frame < static_cast<int>(_book->Frames().size()))
        _mesh = _book->ShownFrame();
}

bool MeshRenderer::SetColor(std::string_view property, const Color& color) {
    ColorProperty p;
    if (!ColorPropertyFromName(property, p)) {
        Log::Warning("MeshRenderer on '" + Owner().Name() + "': no colour property '" +
                     std::string(property) + "'");
        return false;
    }
    SetColor(p, color);
    return true;
}

void MeshRenderer::SetColor(ColorProperty property, const Color& color) {
    _overrides[static_cast<int>(property)] = color;
    // Property index 2 sets 1 << 2 = 4, leaving the other overrides' bits alone.
    _overrideMask |= static_cast<uint8_t>(1u << static_cast<int>(property));
}

Color MeshRenderer::GetColor(std::string_view property) const {
    ColorProperty p;
    if (!ColorPropertyFromName(property, p)) {
        Log::Warning("MeshRenderer on '" + Owner().Name() + "': no colour property '" +
                     std::string(property) + "'");
        return Color::Black();
    }
    return GetColor(p);
}

Color MeshRenderer::GetColor(ColorProperty property) const {
    if (HasColorOverride(property))
        return _overrides[static_cast<int>(property)];
    return _material ? _material->GetColor(property) : Color::White();
}

void MeshRenderer::ResolveColors(Color out[COLOR_PROPERTY_COUNT]) const {
    for (int i = 0; i < COLOR_PROPERTY_COUNT; ++i) {
        if ((_overrideMask >> i) & 1u)
            out[i] = _overrides[i];
        else
            out[i] = _material ? _material->colors[i] : Color::White();
    }
}

void MeshRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Register(this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Unregister(this);
}

} // namespace engine
