/*
 * Resolves family names to font chains, finds a font for each character, and serves its glyph
 * measured at the size asked for. Each cached glyph is one distance field in the atlas plus its
 * measures at the field size; a request looks it up by font and glyph index, renders or takes the
 * prerendered field on a miss, and scales a copy. Fonts are identified by their position in
 * `_fonts`, which glyph keys and kerning both rely on. The glyph cache and the atlas are emptied
 * together, so that no cached rectangle points at erased pixels.
 */
#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/log/Log.h"
#include "engine/text/DistanceField.h"
#include "engine/text/FontconfigLocator.h"

namespace engine {

namespace {

// Stands in the font half of the key for the drawn box, well above the positions real fonts take
// in `_fonts`.
constexpr uint64_t BOX_FONT = 0xFFFF;

uint64_t GlyphKey(uint64_t font, uint32_t glyphIndex) {
    return (font << 32) | glyphIndex;
}

/// A glyph's field-sized shape at `pixelSize`. The quad keeps half a pixel of the field's
/// margin at that size (at least half a field pixel): every pixel the soft edge reaches is
/// still inside it, and glyph boxes stay as tight as the ink.
GlyphInfo Scaled(GlyphInfo shape, int pixelSize) {
    const float spread = static_cast<float>(TextEngine::DISTANCE_FIELD_SPREAD);
    const float em = static_cast<float>(TextEngine::DISTANCE_FIELD_SIZE);
    const float k = static_cast<float>(std::max(pixelSize, 1)) / em;
    if (shape.rect.width > 0 && shape.rect.height > 0) {
        // The margin kept is half a screen pixel expressed in field pixels. At 24 px, k is 0.5, so
        // 1 is kept and 5 trimmed; at 96 px, 0.25 is raised to 0.5 and 5.5 trimmed; at 4 px all 6
        // are kept. Capping the trim at half the shorter side stops the quad from turning inside
        // out.
        const float keep = std::clamp(0.5f / k, 0.5f, spread);
        const float trim = std::min(spread - keep, 0.5f * static_cast<float>(std::min(shape.rect.width,
                                                                                      shape.rect.height)));
        shape.atlasLeft = static_cast<float>(shape.rect.x) + trim;
        shape.atlasTop = static_cast<float>(shape.rect.y) + trim;
        shape.atlasRight = static_cast<float>(shape.rect.x + shape.rect.width) - trim;
        shape.atlasBottom = static_cast<float>(shape.rect.y + shape.rect.height) - trim;
        shape.left += trim;
        // `top` is measured upwards from the baseline, so trimming lowers it, while the atlas rows
        // above count downwards.
        shape.top -= trim;
        shape.width = shape.atlasRight - shape.atlasLeft;
        shape.height = shape.atlasBottom - shape.atlasTop;
    }
    // Only the pen measures are scaled; the atlas edges stay in field pixels because the stored
    // field is the same for all sizes.
    shape.left *= k;
    shape.top *= k;
    shape.width *= k;
    shape.height *= k;
    shape.advance *= k;
    return shape;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TextEngine::TextEngine(std::unique_ptr<IFontLocator> locator, TextEngineOptions options)
    : _options(std::move(options)), _locator(std::move(locator)),
      _atlas(_options.atlasSize, _options.maxAtlasSize) {
    if (!_locator)
        _locator = std::make_unique<FontconfigLocator>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("Text: FreeType could not start; text draws as boxes");
        // Chain reads this flag before reporting that no font was found, so the failure is not
        // logged a second time.
        _reportedNoFont = true;
        library = nullptr;
    }
    _library = library;
    if (_library != nullptr) {
        FT_Int spread = DISTANCE_FIELD_SPREAD;
        // Without the "sdf" module (or when it refuses the spread) fields come from bitmaps.
        _outlineFields = FT_Property_Set(_library, "sdf", "spread", &spread) == 0;
    }
}

TextEngine::~TextEngine() {
    _prerender.reset(); // its worker stops before anything else goes
    _chains.clear();
    _fonts.clear(); // faces go before their library
    if (_library != nullptr)
        FT_Done_FreeType(_library);
}

std::optional<FontFile> TextEngine::Locate(const FontQuery& query) {
    // A path skips the locator and opens the file's face 0.
    if (query.family.find('/') != std::string::npos)
        return FontFile{query.family, 0, {}};
    return _locator->Find(query);
}

// Fonts are matched by path and face, so two family names that resolve to one file share a Font
// and its cached glyphs. Fonts may only be appended while the engine lives: their positions are
// stored in glyph keys and in GlyphInfo::font. The chains hold raw pointers, which stay valid when
// the vector grows because it owns the fonts through unique_ptr.
Font* TextEngine::OpenFont(const FontFile& file) {
    for (auto& f : _fonts)
        if (f->File().path == file.path && f->File().faceIndex == file.faceIndex)
            return f.get();
    auto font = Font::Open(_library, file);
    if (!font)
        return nullptr;
    _fonts.push_back(std::move(font));
    return _fonts.back().get();
}

// The result is cached under the lower-cased name even when nothing opened, which is what keeps
// the messages below to one per name. The returned reference survives later insertions, as
// unordered_map does not move its elements.
const FontChain& TextEngine::Chain(std::string_view family) {
    std::string key = Lower(family);
    if (auto it = _chains.find(key); it != _chains.end())
        return it->second;

    FontChain chain;
    Font* primary = nullptr;
    if (!family.empty()) {
        if (auto file = Locate({std::string(family), {}}))
            primary = OpenFont(*file);
    }
    if (primary == nullptr) {
        if (auto file = Locate({_options.defaultFamily, {}}))
            primary = OpenFont(*file);
        if (!family.empty() && primary != nullptr)
            Log::Error("Text: font '" + std::string(family) + "' is not installed; using the default font '" +
                       primary->File().family + "'");
    }
    if (primary != nullptr)
        chain.fonts.push_back(primary);
    // Only the default chain starts the worker, and only the first time, since the glyphs it draws
    // belong to the default font.
    if (primary != nullptr && family.empty() && !_prerender && _options.prerenderCommonGlyphs && _library != nullptr) {
        // Digits and capitals first: counters, titles and buttons; then the rest of ASCII.
        std::vector<uint32_t> indices;
        // Index 0 means the font lacks the character. Repeats are dropped too, so the last, widest
        // range adds just the punctuation that the first three left out.
        auto add = [&](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c)
                if (uint32_t index = primary->GlyphIndex(c); index != 0 &&
                    std::find(indices.begin(), indices.end(), index) == indices.end())
                    indices.push_back(index);
        };
        add(U'0', U'9');
        add(U'A', U'Z');
        add(U'a', U'z');
        add(U'!', U'~');
        _prerender = std::make_unique<GlyphPrerender>(primary->File(), std::move(indices), DISTANCE_FIELD_SIZE,
                                                      DISTANCE_FIELD_SPREAD, _outlineFields);
    }
    // When one file serves as both, OpenFont returns the same pointer and it is not listed twice.
    // With no primary font, the fallback becomes the first font and so supplies the line metrics.
    if (auto file = Locate({_options.fallbackFamily, _options.fallbackLanguage}))
        if (Font* fallback = OpenFont(*file); fallback != nullptr && fallback != primary)
            chain.fonts.push_back(fallback);
    if (chain.fonts.empty() && !_reportedNoFont) {
        _reportedNoFont = true;
        Log::Error("Text: no usable font on this machine (looked for '" +
                   (family.empty() ? _options.defaultFamily : std::string(family)) +
                   "'); text draws as boxes");
    }
    return _chains.emplace(std::move(key), std::move(chain)).first->second;
}

// Builds the default chain if it is not cached yet, so this call can open files, log and start the
// prerender worker.
bool TextEngine::HasFonts() {
    return !Chain("").fonts.empty();
}

LineMetrics TextEngine::Metrics(const FontChain& chain, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    if (!chain.fonts.empty())
        return chain.fonts.front()->Metrics(pixelSize);
    // Proportions for text drawn as boxes: at 20 px the ascender is 16, the descender -4 and the
    // line height 24.
    const float px = static_cast<float>(pixelSize);
    return {0.8f * px, -0.2f * px, 1.2f * px};
}

// The pen measures are filled in first, so a blank glyph, or one too large even for an emptied
// atlas, still has its advance and simply an empty rectangle.
bool TextEngine::Store(const GlyphBitmap& bitmap, GlyphInfo& shape) {
    shape.left = static_cast<float>(bitmap.left);
    shape.top = static_cast<float>(bitmap.top);
    shape.advance = bitmap.advance;
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return true; // blank: advance only
    auto rect = _atlas.Insert(bitmap.width, bitmap.height, bitmap.distance.data(), bitmap.width);
    if (!rect) {
        // Full at its largest size: start over. Layouts notice the new generation and re-fetch.
        Log::Warning("Text: glyph atlas full; clearing it");
        _atlas.Clear();
        // The cached rectangles describe pixels that Clear has just given up, so they must go with
        // it. Copies already handed out are stale as well, which LayoutText detects by the
        // generation.
        _glyphs.clear();
        rect = _atlas.Insert(bitmap.width, bitmap.height, bitmap.distance.data(), bitmap.width);
        if (!rect)
            return false;
    }
    shape.rect = *rect;
    shape.width = static_cast<float>(rect->width);
    shape.height = static_cast<float>(rect->height);
    return true;
}

GlyphInfo TextEngine::BoxGlyph(int pixelSize) {
    const uint64_t key = GlyphKey(BOX_FONT, 0);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return Scaled(it->second, pixelSize);
    // An outlined box at the field size, turned into a field like any glyph.
    const int em = DISTANCE_FIELD_SIZE;
    // With a 48-pixel em the box is 24 wide and 34 high, its border 4 thick, with 2 pixels free on
    // either side, which makes the advance 28.
    const int w = std::max(3, static_cast<int>(std::lround(0.5f * static_cast<float>(em))));
    const int h = std::max(4, static_cast<int>(std::lround(0.7f * static_cast<float>(em))));
    const int border = std::max(1, em / 12);
    std::vector<uint8_t> coverage(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border)
                coverage[static_cast<size_t>(y * w + x)] = 255;
    DistanceFieldBitmap field = DistanceFieldFromCoverage(coverage.data(), w, h, w, DISTANCE_FIELD_SPREAD);
    const int side = std::max(1, em / 20);
    GlyphBitmap bm;
    bm.width = field.width;
    bm.height = field.height;
    // The field reaches DISTANCE_FIELD_SPREAD beyond the box, so its corner starts that much
    // further left and higher; the box itself stands on the baseline.
    bm.left = side - DISTANCE_FIELD_SPREAD;
    bm.top = h + DISTANCE_FIELD_SPREAD;
    bm.advance = static_cast<float>(w + 2 * side);
    bm.distance = std::move(field.values);
    GlyphInfo shape;
    shape.box = true;
    Store(bm, shape);
    // Written after Store, which may empty `_glyphs`; an entry made earlier would be lost.
    _glyphs[key] = shape;
    return Scaled(shape, pixelSize);
}

GlyphInfo TextEngine::Rasterise(Font* font, uint32_t glyphIndex, int pixelSize) {
    uint64_t fontId = 0;
    for (size_t i = 0; i < _fonts.size(); ++i)
        if (_fonts[i].get() == font)
            fontId = i;
    const uint64_t key = GlyphKey(fontId, glyphIndex);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return Scaled(it->second, pixelSize);
    GlyphBitmap bm;
    // Take comes last because it hands the bitmap over for good and may wait for the worker, so it
    // is asked only when file and face match.
    const bool prerendered = _prerender && _prerender->File().path == font->File().path &&
                             _prerender->File().faceIndex == font->File().faceIndex &&
                             _prerender->Take(glyphIndex, bm);
    if (!prerendered &&
        !font->RenderDistanceField(glyphIndex, DISTANCE_FIELD_SIZE, DISTANCE_FIELD_SPREAD, _outlineFields, bm))
        return BoxGlyph(pixelSize);
    GlyphInfo shape;
    shape.box = glyphIndex == 0; // the font's "missing character" picture
    shape.font = static_cast<uint16_t>(fontId);
    shape.index = glyphIndex;
    Store(bm, shape);
    _glyphs[key] = shape;
    return Scaled(shape, pixelSize);
}

float TextEngine::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) {
    // Boxes carry NO_FONT, so two of them compare equal; the range test is what keeps that value
    // from indexing `_fonts`.
    if (left.font != right.font || left.font >= _fonts.size())
        return 0.0f;
    return _fonts[left.font]->Kerning(left.index, right.index, std::clamp(pixelSize, 1, 1024));
}

GlyphInfo TextEngine::Glyph(const FontChain& chain, char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (Font* font : chain.fonts)
        if (uint32_t index = font->GlyphIndex(codepoint); index != 0)
            return Rasterise(font, index, pixelSize);
    if (!chain.fonts.empty())
        return Rasterise(chain.fonts.front(), 0, pixelSize); // the font's own "missing" box
    // Without fonts, spaces stay blank instead of becoming boxes. At 20 px the ordinary ones
    // advance 6 and the ideographic space 18.
    if (codepoint == U' ' || codepoint == 0xA0 || codepoint == 0x3000) {
        GlyphInfo blank;
        blank.advance =
            std::round(0.3f * static_cast<float>(pixelSize) * (codepoint == 0x3000 ? 3.0f : 1.0f));
        return blank;
    }
    return BoxGlyph(pixelSize);
}

} // namespace engine
