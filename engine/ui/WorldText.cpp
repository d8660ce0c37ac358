/*
 * Lays a label's text out, keeps the result, and turns it into world-space quads each frame. The
 * UI system runs Prepare on its running labels before Emit, which relies on the layout and
 * settings Prepare stored. Enabling and disabling a label adds it to and removes it from that
 * system.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void WorldText::OnEnable() {
    // With no UI system yet, nothing is registered; the system's constructor picks up labels
    // already running.
    if (auto* ui = GetRuntime().GetSystem<UiSystem>())
        ui->Register(this);
}

void WorldText::OnDisable() {
    if (auto* ui = GetRuntime().GetSystem<UiSystem>())
        ui->Unregister(this);
}

void WorldText::Prepare(TextEngine& engine) {
    TextSettings s;
    s.family = fontFamily;
    s.pixelSize = std::clamp(rasterSize, 4, 256);
    s.alignH = alignH;
    s.alignV = alignV;
    s.richText = richText;
    // Colour, size and facing are absent because Emit reads them afresh. The atlas generation is
    // included because a cleared atlas invalidates stored glyph positions.
    if (_laidText == text && _laidSettings.family == s.family && _laidSettings.pixelSize == s.pixelSize &&
        _laidSettings.alignH == s.alignH && _laidSettings.alignV == s.alignV &&
        _laidSettings.richText == s.richText && _layout.atlasGeneration == engine.Atlas().Generation())
        return;
    _laidText = text;
    _laidSettings = s;
    _layout = LayoutText(engine, text, s);
}

void WorldText::Emit(DrawList& out, TextEngine& engine, const Camera* camera) const {
    if (_layout.glyphs.empty() || color.a <= 0.0f)
        return;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    // With size 2 and 64 pixels this is 1/32, so an em of 64 pixels spans 2 world units.
    const float unitsPerPixel = size / static_cast<float>(std::max(1, _laidSettings.pixelSize));
    glm::vec3 right, up;
    if (faceCamera && camera != nullptr) {
        const float scale = t.LossyScale().x;
        right = camera->GetTransform().Right() * unitsPerPixel * scale;
        up = camera->GetTransform().Up() * unitsPerPixel * scale;
    } else {
        const glm::mat4& m = t.LocalToWorld();
        right = glm::vec3(m[0]) * unitsPerPixel;
        up = glm::vec3(m[1]) * unitsPerPixel;
    }
    const engine::Image& atlas = engine.Atlas().GetImage();
    const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    for (const GlyphQuad& g : _layout.glyphs) {
        const glm::vec3 corners[4] = {
            origin + right * g.min.x + up * g.min.y, origin + right * g.max.x + up * g.min.y,
            origin + right * g.max.x + up * g.max.y, origin + right * g.min.x + up * g.max.y};
        const float u0 = g.atlasMin.x / aw, u1 = g.atlasMax.x / aw;
        const float vTop = g.atlasMin.y / ah, vBottom = g.atlasMax.y / ah;
        // The lower corners take the larger v, since layout y grows upward and atlas y downward.
        const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        Color c = color;
        // An inline colour replaces the label's, but the alphas multiply, so fading the label
        // fades coloured runs too.
        if (g.color)
            c = Color(g.color->r, g.color->g, g.color->b, g.color->a * color.a);
        out.AddQuad(DrawCommand::Space::World, 0, &atlas, true, corners, uvs, c, true);
    }
}

} // namespace engine::ui
