#pragma once
// The root of a UI tree drawn over the scene: sort order, pixel size and scale to the screen.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine::ui {

enum class CanvasScaleMode : uint8_t {
    ConstantPixelSize,  ///< one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize ///< canvas units follow `referenceResolution` (see matchWidthOrHeight)
};

/// A screen-space overlay covering the whole view (Runtime::GetScreen()); canvases draw and
/// take pointers in ascending sortingOrder, so a higher order is on top. Registers itself with
/// the UiSystem while running. A canvas below another canvas is part of that canvas's tree,
/// unless it sets overrideSorting, which gives its branch its own sortingOrder.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false; ///< only for a canvas nested in another

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// The resolution the screens are designed at (portrait phone).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the width, 1 with the height, between them a blend in log space.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;

    /// The camera the screen manager hands its canvases. The canvas is drawn as an overlay
    /// either way; the camera is kept for code that converts between world and canvas.
    Ref<Camera> worldCamera;

    /// Pixels per canvas unit for a screen of `width` x `height` pixels.
    float ComputeScaleFactor(int width, int height) const;
    /// From the last layout pass.
    float ScaleFactor() const { return _scale; }
    /// The canvas's size in canvas units at the last layout pass.
    glm::vec2 Size() const { return _size; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float _scale = 1.0f;
    glm::vec2 _size{0.0f};
};

} // namespace engine::ui
