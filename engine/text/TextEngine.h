#pragma once
// Fonts, per-glyph fallback and the shared distance-field glyph atlas every label draws from.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphPrerender.h"

struct FT_LibraryRec_;

namespace engine {

/// Where a glyph sits in the atlas and how it moves the pen, at one pixel size. The atlas holds
/// one distance field per glyph whatever the size; the quad it is drawn on is that field's
/// rectangle scaled to the size asked for.
struct GlyphInfo {
    AtlasRect rect; ///< the glyph's whole field; empty for blank glyphs such as the space
    /// The part of the field the quad shows, in atlas pixels (top-left origin).
    float atlasLeft = 0, atlasTop = 0, atlasRight = 0, atlasBottom = 0;
    float left = 0;   ///< pixels from the pen to the quad's left edge
    float top = 0;    ///< pixels from the baseline up to the quad's top edge
    float width = 0;  ///< the quad's size in pixels
    float height = 0;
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
    /// Render the default font's printable ASCII fields on a worker thread as soon as that font
    /// opens (start-up: the first screens then find most of their glyphs ready).
    bool prerenderCommonGlyphs = true;
};

/// One per UI system (no global state). Fonts are opened once per file and face; each glyph is
/// rendered once, as a signed distance field at DISTANCE_FIELD_SIZE pixels per em, the first
/// time any size of it is asked for, and then served from the atlas for every size: the text
/// shader thresholds the distance, so edges stay sharp and anti-aliased magnified or shrunk.
/// Problems are logged once each: a missing family names itself and the default used instead;
/// no font at all is one error, after which text draws as boxes. Main thread only (the
/// prerender worker keeps its own FreeType objects).
class TextEngine {
public:
    /// The em size glyph fields are rendered at: fine enough that corners stay crisp on labels
    /// several hundred pixels tall.
    static constexpr int DISTANCE_FIELD_SIZE = 48;
    /// How far, in field pixels, a field reaches either side of the outline (the atlas holds
    /// this much margin round each glyph, which keeps small text smooth too). A glyph's quad
    /// keeps half a pixel of it at the size asked for, room for the soft edge.
    static constexpr int DISTANCE_FIELD_SPREAD = 6;

    /// With no locator the machine's fonts are found through fontconfig.
    explicit TextEngine(std::unique_ptr<IFontLocator> locator = nullptr, TextEngineOptions options = {});
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    /// The chain for a family name ("" = default; a path containing '/' opens that file).
    /// Cached: the first call per name may open files and log, later calls are a map lookup.
    const FontChain& Chain(std::string_view family);
    /// The glyph for `codepoint` from the first font of the chain that has it (its .notdef
    /// box when none has it), measured at `pixelSize`. Renders its field on first use. A full atlas is cleared and refilled,
    /// which bumps Atlas().Generation().
    GlyphInfo Glyph(const FontChain& chain, char32_t codepoint, int pixelSize);
    /// Pen adjustment between two glyphs in pixels: the font's kerning when both come from
    /// the same font, else 0.
    float Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize);
    /// Line metrics of the chain's first font, or of the boxes when there is none.
    LineMetrics Metrics(const FontChain& chain, int pixelSize);

    const GlyphAtlas& Atlas() const { return _atlas; }
    /// The worker rendering the default font's common glyphs; null when none was started.
    const GlyphPrerender* Prerender() const { return _prerender.get(); }
    /// True when at least one font could be opened for the default chain.
    bool HasFonts();

private:
    Font* OpenFont(const FontFile& file);
    std::optional<FontFile> Locate(const FontQuery& query);
    GlyphInfo Rasterise(Font* font, uint32_t glyphIndex, int pixelSize);
    GlyphInfo BoxGlyph(int pixelSize);
    /// Puts a field in the atlas and fills `shape` (at the field's own size) from it.
    bool Store(const GlyphBitmap& bitmap, GlyphInfo& shape);

    TextEngineOptions _options;
    std::unique_ptr<IFontLocator> _locator;
    FT_LibraryRec_* _library = nullptr;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::unordered_map<std::string, FontChain> _chains;
    /// Per (font, glyph): where its field sits, measured at DISTANCE_FIELD_SIZE.
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    GlyphAtlas _atlas;
    bool _reportedNoFont = false;
    bool _outlineFields = false; ///< FreeType's "sdf" renderer took our spread
    std::unique_ptr<GlyphPrerender> _prerender;
};

} // namespace engine
