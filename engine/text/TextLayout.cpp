/*
 * Places a label's glyphs as positioned quads, and measures labels by the same route. The text is
 * parsed into colour runs, the runs become one flat list of items with kerned advances, the list
 * is cut into lines, and each line is aligned and turned into quads. Positions have their origin
 * at the label's bottom left with y upwards. Fetching glyphs can clear the shared atlas, so the
 * layout records the generation it began with and is redone if that has changed by the end.
 */
#include "engine/text/TextLayout.h"

#include <cmath>

#include "engine/text/RichText.h"
#include "engine/text/TextEngine.h"

namespace engine {

namespace {

// One character to place. The glyph is a private copy, so its advance can be altered for tabs and
// kerning without touching the engine's cache.
struct Item {
    char32_t cp;
    GlyphInfo glyph;
    std::optional<Color> color;
};

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0;
}

/// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

/// Punctuation that must not start a line.
bool IsClosingPunctuation(char32_t cp) {
    switch (cp) {
    case U'!':
    case U'?':
    case U',':
    case U'.':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'}':
    case U'%':
    case 0x3001:
    case 0x3002:
    case 0xFF01:
    case 0xFF0C:
    case 0xFF1F:
    case 0xFF1B:
    case 0xFF1A:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
        return true;
    default:
        return false;
    }
}

struct Line {
    size_t begin, end; // items [begin, end)
    float width;
};

// Greedy breaking: `x` is the width so far and `lastBreak` the item the next line could start
// from, SIZE_MAX when there is none. Take "ab cd" with advances of 10 and a limit of 45: the space
// sets `lastBreak` to 2, 'd' would reach 50, so the line ends before the space with width 20 and
// the next one starts again at 'c'.
std::vector<Line> BreakLines(const std::vector<Item>& items, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    const size_t n = items.size();
    // Trailing spaces do not count, so centred and right-aligned lines are placed by their visible
    // text.
    auto widthOf = [&](size_t begin, size_t end) {
        while (end > begin && IsSpace(items[end - 1].cp))
            --end;
        float w = 0;
        for (size_t k = begin; k < end; ++k)
            w += items[k].glyph.advance;
        return w;
    };
    size_t lineStart = 0;
    size_t lastBreak = SIZE_MAX;
    float x = 0;
    size_t i = 0;
    while (i < n) {
        const char32_t cp = items[i].cp;
        if (cp == U'\n') {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = ++i;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        const float advance = items[i].glyph.advance;
        // Requiring `i > lineStart` puts at least one item on each wrapped line, so a glyph wider
        // than the limit cannot stall the loop. Spaces may run past the edge without wrapping. The
        // 0.01 absorbs float rounding when the text fits exactly.
        if (wrap && maxWidth > 0 && i > lineStart && !IsSpace(cp) && x + advance > maxWidth + 0.01f) {
            // With no break seen, the word itself is cut before the glyph that does not fit.
            size_t end = lastBreak != SIZE_MAX ? lastBreak : i;
            lines.push_back({lineStart, end, widthOf(lineStart, end)});
            lineStart = end;
            while (lineStart < n && IsSpace(items[lineStart].cp))
                ++lineStart;
            // Steps back to the new line's start, so items after the break are measured again.
            i = lineStart;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // A break before this item: at a space, or ahead of a CJK character that may start a line.
        if (i > lineStart && (IsSpace(cp) || (IsCjk(cp) && !IsClosingPunctuation(cp))))
            lastBreak = i;
        x += advance;
        // A break after a CJK character, which also covers Latin text following it. Closing
        // punctuation stays with the character before it.
        if (IsCjk(cp) && i + 1 < n && !IsClosingPunctuation(items[i + 1].cp) && !IsSpace(items[i + 1].cp))
            lastBreak = i + 1;
        ++i;
    }
    // Text ending in a newline gets a final empty line, so "a\n" counts as two. `items.back()` is
    // reached only when a line exists, hence when there are items.
    if (lineStart < n || lines.empty() || items.back().cp == U'\n')
        lines.push_back({lineStart, n, widthOf(lineStart, n)});
    return lines;
}

TextLayoutResult LayoutOnce(TextEngine& engine, const std::vector<TextRun>& runs, const TextSettings& s) {
    TextLayoutResult result;
    const FontChain& chain = engine.Chain(s.family);
    // Read before the first glyph is fetched; taken later, it could hide a clearing that happened
    // during this pass.
    result.atlasGeneration = engine.Atlas().Generation();
    const int px = std::max(1, s.pixelSize);

    std::vector<Item> items;
    const GlyphInfo space = engine.Glyph(chain, U' ', px);
    for (const auto& run : runs)
        for (char32_t cp : run.text) {
            // Dropped so that "\r\n" makes a single line break.
            if (cp == U'\r')
                continue;
            if (cp == U'\n') {
                items.push_back({cp, GlyphInfo{}, run.color});
                continue;
            }
            if (cp == U'\t') {
                GlyphInfo tab = space;
                tab.advance *= 4;
                items.push_back({cp, tab, run.color});
                continue;
            }
            Item item{cp, engine.Glyph(chain, cp, px), run.color};
            // Kerning goes into the previous item's advance, so line breaking and placement both
            // see it. A pair split by a newline is not kerned.
            if (!items.empty() && items.back().cp != U'\n')
                items.back().glyph.advance += engine.Kerning(items.back().glyph, item.glyph, px);
            items.push_back(item);
        }
    if (items.empty())
        return result;

    const std::vector<Line> lines = BreakLines(items, s.wrap, s.width);
    const LineMetrics m = engine.Metrics(chain, px);
    const float lineHeight = m.lineHeight * s.lineSpacing;
    const int count = static_cast<int>(lines.size());
    // The first line takes ascender minus descender and each further one a line height: with 16,
    // -4 and 24, three lines make 20 + 48 = 68.
    const float block = (m.ascender - m.descender) + static_cast<float>(count - 1) * lineHeight;
    float firstBaseline;
    // Baselines are measured up from the label's bottom. For that block of 68 in a height of 100,
    // Top gives 84, Middle (100 + 68) / 2 - 16 = 68, and the default, bottom, 52.
    switch (s.alignV) {
    case TextAlignV::Top:
        firstBaseline = s.height - m.ascender;
        break;
    case TextAlignV::Middle:
        firstBaseline = (s.height + block) * 0.5f - m.ascender;
        break;
    default:
        firstBaseline = block - m.ascender;
        break;
    }
    result.lineCount = count;
    result.height = block;
    for (int li = 0; li < count; ++li) {
        const Line& line = lines[static_cast<size_t>(li)];
        result.width = std::max(result.width, line.width);
        float pen;
        switch (s.alignH) {
        case TextAlignH::Left:
            pen = 0;
            break;
        case TextAlignH::Center:
            pen = (s.width - line.width) * 0.5f;
            break;
        default:
            pen = s.width - line.width;
            break;
        }
        pen = std::round(pen);
        const float baseline = std::round(firstBaseline - static_cast<float>(li) * lineHeight);
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& item = items[k];
            const GlyphInfo& g = item.glyph;
            // Blank glyphs and tabs have no field; they make no quad and just move the pen.
            if (g.rect.width > 0 && g.rect.height > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                q.min = {std::round(pen) + g.left, baseline + g.top - g.height};
                q.max = q.min + glm::vec2(g.width, g.height);
                q.atlas = g.rect;
                q.atlasMin = {g.atlasLeft, g.atlasTop};
                q.atlasMax = {g.atlasRight, g.atlasBottom};
                q.color = item.color;
                q.codepoint = item.cp;
                q.box = g.box;
                result.glyphs.push_back(q);
            }
            pen += g.advance;
        }
    }
    return result;
}

} // namespace

TextLayoutResult LayoutText(TextEngine& engine, std::string_view utf8, const TextSettings& settings) {
    const auto runs = ParseRichText(utf8, settings.richText);
    TextLayoutResult result = LayoutOnce(engine, runs, settings);
    // The atlas was cleared half way: the glyphs fetched before that point are stale.
    if (result.atlasGeneration != engine.Atlas().Generation())
        result = LayoutOnce(engine, runs, settings);
    return result;
}

// The width is that of the text without wrapping, even when wrapping is on, while the height then
// comes from a second layout wrapped at `settings.width`. Text 50 wide in a width of 45 therefore
// reports 50 and the height of its wrapped lines.
glm::vec2 MeasureText(TextEngine& engine, std::string_view utf8, const TextSettings& settings) {
    TextSettings unwrapped = settings;
    unwrapped.wrap = false;
    const TextLayoutResult single = LayoutText(engine, utf8, unwrapped);
    const float height = settings.wrap ? LayoutText(engine, utf8, settings).height : single.height;
    return {single.width, height};
}

} // namespace engine
