#pragma once
// A text label placed in the 3D world (numbers over gates and crowds), facing the camera.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"

namespace engine {
class Camera;
class TextEngine;
} // namespace engine

namespace engine::ui {

/// Drawn by the UiSystem as world-space quads (depth-tested against the scene) centred on
/// the object's position by its alignment. With faceCamera the text lies in the camera's
/// right / up plane (scaled by the object's x scale); otherwise in the object's own x / y
/// plane, so it turns with the object.
class WorldText : public Component {
public:
    std::string text;
    float size = 1.0f; ///< world units per em
    Color color = Color::White();
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool faceCamera = true;
    bool richText = true;
    std::string fontFamily;
    /// Pixel size the text is laid out at (kerning, line metrics). The glyphs themselves are
    /// distance fields and stay sharp however large the label appears.
    int rasterSize = 64;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    const TextLayoutResult& LastLayout() const { return _layout; }

    /// Draw pass phases, called by the UiSystem.
    void Prepare(TextEngine& engine);
    void Emit(DrawList& out, TextEngine& engine, const Camera* camera) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    TextLayoutResult _layout;
    std::string _laidText;
    TextSettings _laidSettings;
};

} // namespace engine::ui
