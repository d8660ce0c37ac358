#pragma once
// Fonts, per-glyph fallback and the shared glyph atlas that every label draws from.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/GlyphAtlas.h"

struct FT_LibraryRec_;

namespace engine {

/// Where a glyph sits in the atlas and how it moves the pen, at one pixel size.
struct GlyphInfo {
    AtlasRect rect; ///< empty for blank glyphs such as the space
    int left = 0;   ///< pixels from the pen to the bitmap's left edge
    int top = 0;    ///< pixels from the baseline up to the bitmap's top row
    float advance = 0;
    bool box = false;        ///< a stand-in box: no font has this character (or no font at all)
    uint16_t font = NO_FONT; ///< which of the engine's fonts drew it, for kerning
    uint32_t index = 0;      ///< the glyph's index in that font
    static constexpr uint16_t NO_FONT = 0xFFFF;
};

/// The fonts tried in turn for each character of a label: the requested (or default) font,
/// then the CJK fallback. Empty when the machine has no usable font: every glyph is a box.
struct FontChain {
    std::vector<Font*> fonts;
};

struct TextEngineOptions {
    std::string defaultFamily = "sans-serif"; ///< the Latin font used when none is named
    std::string fallbackFamily = "sans-serif";
    std::string fallbackLanguage = "zh-cn"; ///< the fallback must cover this language
    int atlasSize = 512;
    int maxAtlasSize = 4096;
};

/// One per UI system (no global state). Fonts are opened once per file and face; glyphs are
/// rasterised the first time a (font, glyph, pixel size) is asked for, then served from the
/// atlas. Problems are logged once each: a missing family names itself and the default used
/// instead; no font at all is one error, after which text draws as boxes. Main thread only.
class TextEngine {
public:
    /// With no locator the machine's fonts are found through fontconfig.
    explicit TextEngine(std::unique_ptr<IFontLocator> locator = nullptr, TextEngineOptions options = {});
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    /// The chain for a family name ("" = default; a path containing '/' opens that file).
    /// Cached: the first call per name may open files and log, later calls are a map lookup.
    const FontChain& Chain(std::string_view family);
    /// The glyph for `codepoint` from the first font of the chain that has it (its .notdef
    /// box when none has it). Rasterises on first use. A full atlas is cleared and refilled,
    /// which bumps Atlas().Generation().
    GlyphInfo Glyph(const FontChain& chain, char32_t codepoint, int pixelSize);
    /// Pen adjustment between two glyphs in pixels: the font's kerning when both come from
    /// the same font, else 0.
    float Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize);
    /// Line metrics of the chain's first font, or of the boxes when there is none.
    LineMetrics Metrics(const FontChain& chain, int pixelSize);

    const GlyphAtlas& Atlas() const { return _atlas; }
    /// True when at least one font could be opened for the default chain.
    bool HasFonts();

private:
    Font* OpenFont(const FontFile& file);
    std::optional<FontFile> Locate(const FontQuery& query);
    GlyphInfo Rasterise(Font* font, uint32_t glyphIndex, int pixelSize);
    GlyphInfo BoxGlyph(int pixelSize);
    std::optional<AtlasRect> Store(const GlyphBitmap& bitmap);

    TextEngineOptions _options;
    std::unique_ptr<IFontLocator> _locator;
    FT_LibraryRec_* _library = nullptr;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::unordered_map<std::string, FontChain> _chains;
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    GlyphAtlas _atlas;
    bool _reportedNoFont = false;
};

} // namespace engine
