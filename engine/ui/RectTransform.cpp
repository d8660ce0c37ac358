/*
 * Works out where a UI rectangle lies and maps between its own flat space and screen pixels.
 * UpdateLayout has Place resolve anchors, pivot and size against the parent, then stores a matrix
 * and a rectangle. The screen corner, bounds and centre queries read that stored pair, so they
 * show the last layout rather than later edits to the fields. ToLocal and Contains take their
 * matrix as an argument and use no stored state.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine::ui {

glm::vec2 RectTransform::AnchoredPosition() const {
    const glm::vec3& p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x, position.y, p.z});
}

void RectTransform::StretchToParent(float overhang) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Place adds sizeDelta to the anchor span, so an overhang of 10 makes the child of a 100-wide
    // parent 120 wide, 10 past each side.
    sizeDelta = {2 * overhang, 2 * overhang};
    SetAnchoredPosition({0, 0});
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}
glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Read before sizeDelta changes, as the upper edge must stay put. On an axis with sizeDelta
    // 100, pivot 0.5 and position 0, an offset of -30 gives sizeDelta 80 and position 10, so the
    // upper offset is still 50.
    const glm::vec2 max = OffsetMax();
    sizeDelta = max - offset;
    SetAnchoredPosition(offset + sizeDelta * pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 min = OffsetMin();
    sizeDelta = offset - min;
    SetAnchoredPosition(min + sizeDelta * pivot);
}

RectPlacement RectTransform::Place(const UiRect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchoredPosition) {
    const glm::vec2 a0 = parentRect.min + anchorMin * parentRect.size;
    const glm::vec2 a1 = parentRect.min + anchorMax * parentRect.size;
    RectPlacement out;
    out.rect.size = (a1 - a0) + sizeDelta;
    out.pivotPosition = a0 + (a1 - a0) * pivot + anchoredPosition;
    // Puts the pivot at local (0, 0): a width of 80 with pivot 0.25 spans -20 to 60.
    out.rect.min = -pivot * out.rect.size;
    return out;
}

namespace {
// An exact compare: equal bits give equal sums (and a NaN or a signed zero counts as a change).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

void RectTransform::UpdateLayout(const glm::mat4& parentToScreen, const UiRect& parentRect) {
    // The pass runs at every pointer query and draw, and most rectangles sit still between
    // them: a compare of the inputs costs a fraction of the three matrix products. The own
    // fields go first, as a moved widget differs there.
    const Transform& t = GetTransform();
    const glm::vec2 anchoredPosition = AnchoredPosition();
    // Each value used below is compared here; a new input has to join both this test and _inputs,
    // or a change to it would leave the old result standing.
    if (_inputsCurrent && SameBits(_inputs.anchoredPosition, anchoredPosition) &&
        SameBits(_inputs.sizeDelta, sizeDelta) && SameBits(_inputs.anchorMin, anchorMin) &&
        SameBits(_inputs.anchorMax, anchorMax) && SameBits(_inputs.pivot, pivot) &&
        SameBits(_inputs.localRotation, t.LocalRotation()) && SameBits(_inputs.localScale, t.LocalScale()) &&
        SameBits(_inputs.parentRect, parentRect) && SameBits(_inputs.parentToScreen, parentToScreen))
        return;
    _inputs = {parentToScreen, parentRect,       anchorMin,         anchorMax,     pivot,
               sizeDelta,      anchoredPosition, t.LocalRotation(), t.LocalScale()};
    const RectPlacement p = Place(parentRect, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
    // Applied right to left: scale and rotation act about the origin, which is the pivot, before
    // the move into the parent's space.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(p.pivotPosition, 0.0f)) *
                      glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
    _toScreen = parentToScreen * local;
    _rect = p.rect;
    _inputsCurrent = true;
}

void RectTransform::SetComputed(const glm::mat4& toScreen, const UiRect& rect) {
    _toScreen = toScreen;
    _rect = rect;
    _inputsCurrent = false; // the next UpdateLayout must not take this for its own result
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const glm::vec2 a = _rect.min, b = _rect.Max();
    const glm::vec2 local[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec2(_toScreen * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

PixelRect RectTransform::ScreenRect() const {
    // The result is an upright box around all four corners, so a 100 x 100 pixel square turned by
    // 45 degrees reports about 141 x 141.
    auto c = ScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenCenter() const {
    return glm::vec2(_toScreen * glm::vec4(_rect.Center(), 0.0f, 1.0f));
}

bool RectTransform::ToLocal(const glm::mat4& m, glm::vec2 pixel, glm::vec2& local) {
    // The UI space is flat: invert only the 2D part (x, y columns and translation).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // No inverse exists when, for example, an axis is scaled to 0; local is then left unwritten,
    // so callers must check the result.
    if (std::abs(det) < 1e-9f)
        return false;
    const glm::vec2 q = pixel - glm::vec2(m[3][0], m[3][1]);
    // With scale 2 and translation (100, 50), pixel (120, 70) gives q (20, 20), det 4 and local
    // (10, 10).
    local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

bool RectTransform::Contains(const glm::mat4& toScreen, const UiRect& rect, glm::vec2 pixel) {
    glm::vec2 local;
    if (!ToLocal(toScreen, pixel, local))
        return false;
    // Testing in local space keeps rotated rectangles exact; points on the edges count as inside.
    const glm::vec2 max = rect.Max();
    return local.x >= rect.min.x && local.y >= rect.min.y && local.x <= max.x && local.y <= max.y;
}

} // namespace engine::ui
