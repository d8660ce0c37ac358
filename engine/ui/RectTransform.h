#pragma once
// A UI object's rectangle: anchors in its parent's rectangle, pivot, size, offset, scale, rotation.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace engine::ui {

class Canvas;

/// A rectangle in an object's own UI space (canvas units), the pivot at the origin.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool operator==(const UiRect&) const = default;
};

/// Where a child sits in its parent's rectangle (all in the parent's UI space).
struct RectPlacement {
    glm::vec2 pivotPosition{0.0f}; ///< the child's pivot, relative to the parent's pivot
    UiRect rect;                   ///< the child's rectangle around its own pivot
};

/// Unity-style layout. The anchors pick a point or a stretch of the parent's rectangle
/// (0..1 on each axis); sizeDelta is the size beyond the anchors' span; the anchored position
/// moves the pivot from its anchor reference point. The anchored position IS the Transform's
/// local position (x, y; z unused), so position tweens move UI objects; the Transform's local
/// scale and rotation apply about the pivot. Units are canvas units: the canvas turns them
/// into pixels with its scale factor. The computed rect and matrix are refreshed by the UI
/// system's layout pass (UiSystem::UpdateLayout, run before every draw and pointer query).
/// Parent UI objects with `SetParent(parent, false)`: keeping the world pose would read canvas
/// units as world units.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors at the parent's corners with `overhang` canvas units beyond each side.
    void StretchToParent(float overhang = 0.0f);
    /// The lower-left / upper-right corners relative to the anchors (Unity's offsetMin/Max).
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    /// The placement math on its own: child of a parent whose rectangle is `parentRect`.
    static RectPlacement Place(const UiRect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                               glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchoredPosition);
    /// Layout pass: place this rectangle in its parent's and compose the matrix from this
    /// object's UI space to screen pixels. When every input (the parent's matrix and rectangle,
    /// anchors, pivot, size and the local pose) is bit for bit the one of the last pass, the
    /// last result stands: it is exactly what the sums would give again.
    void UpdateLayout(const glm::mat4& parentToScreen, const UiRect& parentRect);
    /// Set directly for a root canvas, whose rectangle is the whole screen.
    void SetComputed(const glm::mat4& toScreen, const UiRect& rect);

    /// Results of the last layout pass.
    const UiRect& Rect() const { return _rect; }
    const glm::mat4& LocalToScreen() const { return _toScreen; }
    /// Screen-pixel corners in the order bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> ScreenCorners() const;
    /// The corners' bounding box in screen pixels.
    PixelRect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    /// A screen pixel in this object's UI space; false when the transform is degenerate
    /// (scaled to zero), in which case nothing can be hit.
    bool ScreenToLocal(glm::vec2 pixel, glm::vec2& local) const { return ToLocal(_toScreen, pixel, local); }
    bool ContainsScreenPoint(glm::vec2 pixel) const { return Contains(_toScreen, _rect, pixel); }
    /// The same tests for any UI space given by its matrix and rectangle.
    static bool ToLocal(const glm::mat4& toScreen, glm::vec2 pixel, glm::vec2& local);
    static bool Contains(const glm::mat4& toScreen, const UiRect& rect, glm::vec2 pixel);

private:
    // Everything the placement and the matrix are worked out from. All floats, so there is no
    // padding and a byte compare is an exact compare (a NaN or a signed zero counts as a change).
    struct LayoutInputs {
        glm::mat4 parentToScreen;
        UiRect parentRect;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        glm::quat localRotation;
        glm::vec3 localScale;
    };
    static_assert(sizeof(LayoutInputs) == 37 * sizeof(float), "LayoutInputs must hold floats only");

    UiRect _rect;
    glm::mat4 _toScreen{1.0f};
    LayoutInputs _inputs{};      // of the last UpdateLayout
    bool _inputsCurrent = false; // _rect and _toScreen were worked out from _inputs
};

} // namespace engine::ui
