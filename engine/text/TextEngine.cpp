#include "engine/text/TextEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/log/Log.h"
#include "engine/text/FontconfigLocator.h"

namespace engine {

namespace {

constexpr uint64_t BOX_FONT = 0xFFFF;

uint64_t GlyphKey(uint64_t font, uint32_t glyphIndex, int pixelSize) {
    return (font << 48) | (static_cast<uint64_t>(static_cast<uint16_t>(pixelSize)) << 32) | glyphIndex;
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
        _reportedNoFont = true;
        library = nullptr;
    }
    _library = library;
}

TextEngine::~TextEngine() {
    _chains.clear();
    _fonts.clear(); // faces go before their library
    if (_library != nullptr)
        FT_Done_FreeType(_library);
}

std::optional<FontFile> TextEngine::Locate(const FontQuery& query) {
    if (query.family.find('/') != std::string::npos)
        return FontFile{query.family, 0, {}};
    return _locator->Find(query);
}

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

bool TextEngine::HasFonts() {
    return !Chain("").fonts.empty();
}

LineMetrics TextEngine::Metrics(const FontChain& chain, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    if (!chain.fonts.empty())
        return chain.fonts.front()->Metrics(pixelSize);
    const float px = static_cast<float>(pixelSize);
    return {0.8f * px, -0.2f * px, 1.2f * px};
}

std::optional<AtlasRect> TextEngine::Store(const GlyphBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return AtlasRect{};
    auto rect = _atlas.Insert(bitmap.width, bitmap.height, bitmap.coverage.data(), bitmap.width);
    if (rect)
        return rect;
    // Full at its largest size: start over. Layouts notice the new generation and re-fetch.
    Log::Warning("Text: glyph atlas full; clearing it");
    _atlas.Clear();
    _glyphs.clear();
    return _atlas.Insert(bitmap.width, bitmap.height, bitmap.coverage.data(), bitmap.width);
}

GlyphInfo TextEngine::BoxGlyph(int pixelSize) {
    const uint64_t key = GlyphKey(BOX_FONT, 0, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return it->second;
    GlyphBitmap bm;
    bm.width = std::max(3, static_cast<int>(std::lround(0.5f * static_cast<float>(pixelSize))));
    bm.height = std::max(4, static_cast<int>(std::lround(0.7f * static_cast<float>(pixelSize))));
    const int border = std::max(1, pixelSize / 12);
    bm.coverage.assign(static_cast<size_t>(bm.width * bm.height), 0);
    for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x)
            if (x < border || y < border || x >= bm.width - border || y >= bm.height - border)
                bm.coverage[static_cast<size_t>(y * bm.width + x)] = 255;
    GlyphInfo info;
    info.left = std::max(1, pixelSize / 20);
    info.top = bm.height;
    info.advance = static_cast<float>(bm.width + 2 * info.left);
    info.box = true;
    if (auto rect = Store(bm))
        info.rect = *rect;
    _glyphs[key] = info;
    return info;
}

GlyphInfo TextEngine::Rasterise(Font* font, uint32_t glyphIndex, int pixelSize) {
    uint64_t fontId = 0;
    for (size_t i = 0; i < _fonts.size(); ++i)
        if (_fonts[i].get() == font)
            fontId = i;
    const uint64_t key = GlyphKey(fontId, glyphIndex, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return it->second;
    GlyphBitmap bm;
    if (!font->Render(glyphIndex, pixelSize, bm))
        return BoxGlyph(pixelSize);
    GlyphInfo info;
    info.left = bm.left;
    info.top = bm.top;
    info.advance = bm.advance;
    info.box = glyphIndex == 0; // the font's "missing character" picture
    info.font = static_cast<uint16_t>(fontId);
    info.index = glyphIndex;
    if (auto rect = Store(bm))
        info.rect = *rect;
    _glyphs[key] = info;
    return info;
}

float TextEngine::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) {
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
    if (codepoint == U' ' || codepoint == 0xA0 || codepoint == 0x3000) {
        GlyphInfo blank;
        blank.advance =
            std::round(0.3f * static_cast<float>(pixelSize) * (codepoint == 0x3000 ? 3.0f : 1.0f));
        return blank;
    }
    return BoxGlyph(pixelSize);
}

} // namespace engine
