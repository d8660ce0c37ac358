#pragma once
// Base of everything a canvas draws (images, texts): colour, raycast flag, quads out.

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TextEngine;
}

namespace engine::ui {

/// What a graphic needs to emit its quads during the UI system's draw pass.
struct UiDrawContext {
    DrawList* list = nullptr;
    int sortOrder = 0;
    float alpha = 1.0f;       ///< product of the enclosing canvas groups' alphas
    float canvasScale = 1.0f; ///< pixels per canvas unit
    glm::mat4 toScreen{1.0f}; ///< the graphic's UI space to screen pixels
    UiRect rect;              ///< the graphic's rectangle in its UI space
    TextEngine* text = nullptr;

    /// Emits a quad given in the graphic's UI space (corners bottom-left, bottom-right,
    /// top-right, top-left) as screen pixels. `distanceField`: the texture is a glyph atlas.
    void Quad(const glm::vec2 local[4], const glm::vec2 uvs[4], const engine::Image* texture, bool alphaOnly,
              const Color& color, bool distanceField = false) const;
    /// A triangle, as a quad whose last two corners meet (DrawList draws quads only).
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC,
                  const engine::Image* texture, const Color& color) const;
};

/// A drawable UI element. Colours are multiplied by the selectable tint and canvas-group
/// alpha at draw time, so tweens of GetColor/SetColor and button tints never fight.
class Graphic : public Component {
public:
    Color color = Color::White();
    /// Takes pointers (blocks what is below it) even where it is fully transparent.
    bool raycastTarget = true;

    /// Getter / setter pairs for colour and alpha tweens.
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    /// Set by the button, toggle or slider that uses this graphic to show its state.
    void SetTint(const Color& tint) { _tint = tint; }
    const Color& Tint() const { return _tint; }

    RectTransform* GetRectTransform() const;

    /// Draw pass, phase one: lay out and fetch glyphs (which may grow the glyph atlas).
    virtual void Prepare(const UiDrawContext& /*context*/) {}
    /// Draw pass, phase two: emit quads. The atlas no longer changes during this phase.
    virtual void Populate(const UiDrawContext& context) = 0;

protected:
    /// color x tint x group alpha.
    Color DrawColor(const UiDrawContext& context) const;

private:
    Color _tint = Color::White();
};

} // namespace engine::ui
