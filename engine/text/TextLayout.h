#pragma once
// Places a label's glyphs in a box: size, line height, alignment, wrapping, colour runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

class TextEngine;

enum class TextAlignH : uint8_t { Left, Center, Right };
enum class TextAlignV : uint8_t { Top, Middle, Bottom };

/// How to lay a text out. Sizes are pixels.
struct TextSettings {
    std::string family; ///< "" = the default font
    int pixelSize = 32;
    float lineSpacing = 1.0f; ///< multiplies the font's own line height
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;    ///< break lines at `width` (between words, or between CJK characters)
    bool richText = true; ///< read <color> tags (see RichText.h)
    float width = 0;      ///< the box the text is aligned in
    float height = 0;
};

/// One glyph to draw: a box in pixels from the layout box's bottom-left corner (y up) and
/// the atlas pixels of its distance field (DrawCommand::distanceField) to draw it with.
struct GlyphQuad {
    glm::vec2 min{0};
    glm::vec2 max{0};
    AtlasRect atlas;    ///< the glyph's whole field in the atlas
    glm::vec2 atlasMin; ///< the part of it the quad shows, atlas pixels from the top-left
    glm::vec2 atlasMax;
    std::optional<Color> color; ///< from a colour tag; none means the label's colour
    char32_t codepoint = 0;
    bool box = false;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    float width = 0;              ///< the widest laid-out line
    float height = 0;             ///< from the first line's ascender to the last line's descender
    uint32_t atlasGeneration = 0; ///< lay out again when the atlas generation moves on
};

/// Lays `utf8` out. Each line is aligned on its own; blank glyphs take space but make no
/// quad; trailing spaces of a wrapped line do not count towards its width. Rasterises glyphs
/// that are not in the atlas yet. O(n) in characters.
TextLayoutResult LayoutText(TextEngine& engine, std::string_view utf8, const TextSettings& settings);

/// The size the text wants: the width of its widest line without wrapping, and the height of
/// the block as laid out with `settings` (wrapped at `settings.width` when it wraps).
glm::vec2 MeasureText(TextEngine& engine, std::string_view utf8, const TextSettings& settings);

} // namespace engine
