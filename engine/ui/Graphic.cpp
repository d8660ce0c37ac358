/*
 * Turns quads and triangles from a graphic's UI space into screen-space draw commands, and works
 * out the colour a graphic is drawn with.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void UiDrawContext::Quad(const glm::vec2 local[4], const glm::vec2 uvs[4], const engine::Image* texture,
                         bool alphaOnly, const Color& color, bool distanceField) const {
    glm::vec3 corners[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = toScreen * glm::vec4(local[i], 0.0f, 1.0f);
        corners[i] = {p.x, p.y, 0.0f};
    }
    list->AddQuad(DrawCommand::Space::Screen, sortOrder, texture, alphaOnly, corners, uvs, color, distanceField);
}

void UiDrawContext::Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uvA, glm::vec2 uvB,
                             glm::vec2 uvC, const engine::Image* texture, const Color& color) const {
    // Repeating c, with its own uv below, shrinks the quad's last edge to a point and leaves just
    // the triangle's area.
    const glm::vec2 local[4] = {a, b, c, c};
    const glm::vec2 uvs[4] = {uvA, uvB, uvC, uvC};
    Quad(local, uvs, texture, false, color);
}

RectTransform* Graphic::GetRectTransform() const {
    return Owner().GetComponent<RectTransform>();
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    // Works on a copy, so tint and group alpha do not build up in color from frame to frame.
    Color c = color * _tint;
    c.a *= context.alpha;
    return c;
}

} // namespace engine::ui
