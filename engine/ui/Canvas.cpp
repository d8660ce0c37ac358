/*
 * Picks the canvas's pixel scale from its mode and the screen size, and keeps its UiSystem
 * registration in step with enabling and disabling.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ComputeScaleFactor(int width, int height) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0)
        return 1.0f;
    const float logW = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms weighs doubling and halving equally: at match 0.5, twice the reference
    // width (1) and half its height (-1) give exp2(0) = 1.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnEnable() {
    if (auto* ui = GetRuntime().GetSystem<UiSystem>())
        ui->Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetRuntime().GetSystem<UiSystem>())
        ui->Unregister(this);
}

} // namespace engine::ui
