#pragma once
// A UI picture: a solid colour or a sprite, drawn whole or partly filled (bars, radial timers).

#include <cstdint>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

/// Horizontal fill origins: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: where the
/// sweep starts, 0 bottom, 1 right, 2 top, 3 left.
/// A filled image really draws only the filled part (a cut quad, or a fan of triangles around
/// the centre for radial fills, the angle measured across the rectangle as if it were square,
/// so 0.25 is exactly one quarter). The raycast area is the whole rectangle either way.
class Image : public Graphic {
public:
    Sprite sprite; ///< none: a solid colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    /// Draw the sprite at its own aspect ratio, as large as fits, placed by the pivot.
    bool preserveAspect = false;

    /// Getter / setter pair for fill tweens; the amount is clamped to [0, 1].
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    /// Sizes the rectangle to the sprite's pixel size (anchors collapse onto anchorMin).
    void SetNativeSize();

    void Populate(const UiDrawContext& context) override;

private:
    void PopulateRadial(const UiDrawContext& context, UiRect r, glm::vec2 uv0, glm::vec2 uv1,
                        const engine::Image* texture, const Color& color) const;
};

} // namespace engine::ui
