/*
 * Draws a picture as one quad, a cut quad or a fan of triangles. Populate first settles the
 * rectangle and the texture coordinates, then returns early when nothing would show, and last cuts
 * both by the fill amount. Partial radial fills go on to PopulateRadial, which walks the outline
 * of a square and joins its points to the centre. Positions and texture coordinates are cut by the
 * same fractions, so a fill crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || !sprite.Valid()) {
        Log::Warning("UI: SetNativeSize on '" + Owner().Name() + "' needs a rect transform and a sprite");
        return;
    }
    // With both anchors on one point the anchor span is zero, so sizeDelta alone is the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(sprite.PixelWidth()), static_cast<float>(sprite.PixelHeight())};
}

void Image::Populate(const UiDrawContext& context) {
    UiRect r = context.rect;
    const engine::Image* texture = sprite.Valid() ? sprite.texture.get() : nullptr;
    glm::vec2 uv0{0, 1}, uv1{1, 0}; // uv at the rect's bottom-left and top-right (v runs down)
    if (texture != nullptr) {
        const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
        const float sw = static_cast<float>(sprite.PixelWidth()),
                    sh = static_cast<float>(sprite.PixelHeight());
        uv0 = {static_cast<float>(sprite.x) / tw, (static_cast<float>(sprite.y) + sh) / th};
        uv1 = {(static_cast<float>(sprite.x) + sw) / tw, static_cast<float>(sprite.y) / th};
        if (preserveAspect && sw > 0 && sh > 0 && r.size.x > 0 && r.size.y > 0) {
            const float aspect = sw / sh;
            glm::vec2 fitted = r.size;
            if (r.size.x / r.size.y > aspect)
                fitted.x = r.size.y * aspect;
            else
                fitted.y = r.size.x / aspect;
            // Place sets min to -pivot * size, so this recovers the pivot. A square sprite in a
            // 200 x 100 rectangle with pivot 0.5 is fitted to 100 x 100, and min.x goes from -100
            // to -50.
            const glm::vec2 pivotPoint = -r.min / r.size; // where the pivot sits in the rect, 0..1
            r.min += (r.size - fitted) * pivotPoint;
            r.size = fitted;
        }
    }
    const Color c = DrawColor(context);
    if (c.a <= 0.0f)
        return; // invisible; an input-blocking image still takes pointers
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == ImageType::Filled && fill <= 0.0f)
        return;

    glm::vec2 a = r.min, b = r.Max();
    glm::vec2 ua = uv0, ub = uv1;
    if (type == ImageType::Filled && fill < 1.0f) {
        // Only fills strictly between 0 and 1 get here, so the radial sweep is neither empty nor a
        // full turn.
        if (fillMethod == FillMethod::Radial360) {
            PopulateRadial(context, r, uv0, uv1, texture, c);
            return;
        }
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == 0) {
            b[axis] = a[axis] + (b[axis] - a[axis]) * fill;
            ub[axis] = ua[axis] + (ub[axis] - ua[axis]) * fill;
        } else {
            // Any origin but 0 keeps the far edge: from 0 to 200 at fill 0.25, a becomes 150.
            a[axis] = b[axis] - (b[axis] - a[axis]) * fill;
            ua[axis] = ub[axis] - (ub[axis] - ua[axis]) * fill;
        }
    }
    const glm::vec2 local[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const glm::vec2 uvs[4] = {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}};
    context.Quad(local, uvs, texture, false, c);
}

void Image::PopulateRadial(const UiDrawContext& context, UiRect r, glm::vec2 uv0, glm::vec2 uv1,
                           const engine::Image* texture, const Color& color) const {
    // Work in a square [-1, 1]^2 around the centre, then map onto the rectangle.
    const float pi = glm::pi<float>();
    static constexpr float START_ANGLES[4] = {-0.5f, 0.0f, 0.5f, 1.0f}; // bottom, right, top, left (x pi)
    const float start = START_ANGLES[std::clamp(fillOrigin, 0, 3)] * pi;
    const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 2.0f * pi * (fillClockwise ? -1.0f : 1.0f);
    auto onSquare = [](float angle) {
        glm::vec2 d{std::cos(angle), std::sin(angle)};
        // Dividing by the larger component pushes the circle point out to the square's edge: 45
        // degrees gives (1, 1).
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    std::vector<glm::vec2> points{onSquare(start)};
    // Corners of the square lie at odd multiples of 45 degrees; add the ones the sweep passes.
    const float quarter = 0.5f * pi;
    const float step = sweep < 0 ? -quarter : quarter;
    // First corner beyond the start in the sweep's direction: from the top (90 degrees) it is 45
    // clockwise and 135 counter-clockwise.
    float corner =
        (std::floor((start - 0.25f * pi) / quarter) + (sweep < 0 ? 0.0f : 1.0f)) * quarter + 0.25f * pi;
    if (sweep < 0 && corner >= start - 1e-6f)
        corner -= quarter;
    if (sweep > 0 && corner <= start + 1e-6f)
        corner += quarter;
    for (int i = 0; i < 5; ++i, corner += step) {
        // Stops at the end angle, whose point is added after the loop. Clockwise from the top at
        // fill 0.25, the sweep ends at 0 degrees: 45 is added, -45 stops the loop, and the three
        // points make two triangles.
        if ((sweep < 0 && corner <= start + sweep + 1e-6f) || (sweep > 0 && corner >= start + sweep - 1e-6f))
            break;
        points.push_back(onSquare(corner));
    }
    points.push_back(onSquare(start + sweep));

    const glm::vec2 centre = r.Center();
    auto toLocal = [&](glm::vec2 s) { return centre + s * 0.5f * r.size; };
    auto toUv = [&](glm::vec2 s) { return uv0 + (s * 0.5f + 0.5f) * (uv1 - uv0); };
    const glm::vec2 uvCentre = toUv({0, 0});
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // Counter-clockwise triangles whichever way the fill turns.
        glm::vec2 p = points[i], q = points[i + 1];
        if (sweep < 0)
            std::swap(p, q);
        context.Triangle(centre, toLocal(p), toLocal(q), uvCentre, toUv(p), toUv(q), texture, color);
    }
}

} // namespace engine::ui
