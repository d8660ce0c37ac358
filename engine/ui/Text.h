#pragma once
// A UI label: a string with size, colour, alignment, wrapping and <color> tags.

#include <cstdint>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// Where the text sits in its rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Draws its string with the UI system's text engine. The text is laid out at the on-screen
/// pixel size (font size x canvas scale) and its glyphs are distance fields, so they stay
/// sharp at any screen size and any scale tween; the layout is
/// cached and redone only when the text, a setting, the size on screen or the glyph atlas
/// changes. Text that does not fit vertically overflows the rectangle. Unlike images, labels
/// do not take pointers unless raycastTarget is set, so a score or level label never blocks
/// a steering finger.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;      ///< canvas units (the em height)
    std::string fontFamily; ///< "" = the default font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; ///< break lines at the rectangle's width
    float lineSpacing = 1.0f;
    bool richText = true; ///< <color=...> tags
    /// Shrink the font (down to bestFitMinSize) until the text fits its rectangle.
    bool bestFit = false;
    int bestFitMinSize = 10;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// The size the text wants in canvas units: width unwrapped, height wrapped at the
    /// rectangle's current width. Needs the UI system (0 without one, logged once).
    float PreferredWidth();
    float PreferredHeight();
    /// The font size used at the last draw (differs from fontSize only with bestFit).
    int LastFontSize() const { return _lastFontSize; }
    /// The laid-out glyphs of the last draw, in pixels from the rectangle's bottom-left.
    const TextLayoutResult& LastLayout() const { return _layout; }

    void Prepare(const UiDrawContext& context) override;
    void Populate(const UiDrawContext& context) override;

private:
    TextSettings Settings(int pixelSize, glm::vec2 boxPixels) const;
    TextEngine* FindEngine();

    TextLayoutResult _layout;
    std::string _laidText;
    TextSettings _laidSettings;
    bool _laidBestFit = false;
    int _laidMinSize = 0;
    int _lastFontSize = 0;
    bool _reportedNoEngine = false;
};

} // namespace engine::ui
