/*
 * Lays out a label's string and turns the resulting glyphs into textured quads. Prepare works in
 * screen pixels and keeps its result in _layout with the inputs it came from, so an unchanged
 * label costs only a comparison. Populate reads that layout, scales it back to canvas units and
 * draws it from the text engine's glyph atlas. The preferred sizes are measured separately and
 * leave the cached layout alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.family == b.family && a.pixelSize == b.pixelSize && a.lineSpacing == b.lineSpacing &&
           a.alignH == b.alignH && a.alignV == b.alignV && a.wrap == b.wrap && a.richText == b.richText &&
           a.width == b.width && a.height == b.height;
}

} // namespace

TextSettings Text::Settings(int pixelSize, glm::vec2 boxPixels) const {
    TextSettings s;
    s.family = fontFamily;
    s.pixelSize = std::max(1, pixelSize);
    s.lineSpacing = lineSpacing;
    // TextAnchor runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 is the column and
    // 5 / 3 = 1 the row.
    const int a = static_cast<int>(alignment);
    s.alignH = static_cast<TextAlignH>(a % 3);
    s.alignV = static_cast<TextAlignV>(a / 3);
    s.wrap = wrap;
    s.richText = richText;
    s.width = boxPixels.x;
    s.height = boxPixels.y;
    return s;
}

TextEngine* Text::FindEngine() {
    if (auto* ui = GetRuntime().GetSystem<UiSystem>())
        return &ui->Text();
    if (!_reportedNoEngine) {
        _reportedNoEngine = true;
        Log::Error("UI: text '" + Owner().Name() + "' has no UI system to lay it out");
    }
    return nullptr;
}

float Text::PreferredWidth() {
    TextEngine* engine = FindEngine();
    if (engine == nullptr)
        return 0;
    const RectTransform* rt = GetRectTransform();
    // Font size and box both stay in canvas units here, so the result does too. The box dates from
    // the last layout pass, and best fit is not applied.
    const glm::vec2 box = rt ? rt->Rect().size : glm::vec2(0.0f);
    return MeasureText(*engine, text, Settings(fontSize, box)).x;
}

float Text::PreferredHeight() {
    TextEngine* engine = FindEngine();
    if (engine == nullptr)
        return 0;
    const RectTransform* rt = GetRectTransform();
    const glm::vec2 box = rt ? rt->Rect().size : glm::vec2(0.0f);
    return MeasureText(*engine, text, Settings(fontSize, box)).y;
}

void Text::Prepare(const UiDrawContext& context) {
    if (context.text == nullptr)
        return;
    const glm::vec2 box = context.rect.size * context.canvasScale;
    // A font size of 40 at canvas scale 1.5 is laid out at 60 pixels.
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * context.canvasScale));
    TextSettings s = Settings(px, box);
    // The atlas generation is part of the key because the glyphs hold atlas positions, which must
    // match the current atlas.
    if (_laidText == text && SameSettings(_laidSettings, s) && _laidBestFit == bestFit &&
        _laidMinSize == bestFitMinSize && _layout.atlasGeneration == context.text->Atlas().Generation())
        return;
    _laidText = text;
    // Stored before best fit lowers s.pixelSize: the next call builds its settings from the full
    // font size, and a shrunken key would never match them.
    _laidSettings = s;
    _laidBestFit = bestFit;
    _laidMinSize = bestFitMinSize;
    _layout = LayoutText(*context.text, text, s);
    _lastFontSize = fontSize;
    if (bestFit) {
        // Step down one canvas unit at a time: a few layouts, only when the text changes.
        int size = fontSize;
        // A bestFitMinSize above fontSize must not enlarge the text; the minimum then equals
        // fontSize and the loop does not run.
        const int minimum = std::max(1, std::min(bestFitMinSize, fontSize));
        // Half a pixel of excess is tolerated. With wrap on only the height is tested, since lines
        // break at the box width.
        while (size > minimum &&
               (_layout.height > box.y + 0.5f || (wrap ? false : _layout.width > box.x + 0.5f))) {
            --size;
            s.pixelSize =
                std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * context.canvasScale)));
            _layout = LayoutText(*context.text, text, s);
        }
        _lastFontSize = size;
    }
}

void Text::Populate(const UiDrawContext& context) {
    if (context.text == nullptr || _layout.glyphs.empty())
        return;
    const Color base = DrawColor(context);
    if (base.a <= 0.0f)
        return;
    const engine::Image& atlas = context.text->Atlas().GetImage();
    const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    // Glyphs are in pixels from the rectangle's lower-left corner, quads in canvas units: at scale
    // 2 with rect.min.x -50, a glyph at pixel 30 starts at -50 + 15 = -35.
    const float inv = context.canvasScale > 0 ? 1.0f / context.canvasScale : 1.0f;
    for (const GlyphQuad& g : _layout.glyphs) {
        const glm::vec2 a = context.rect.min + g.min * inv;
        const glm::vec2 b = context.rect.min + g.max * inv;
        const glm::vec2 local[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
        const float u0 = g.atlasMin.x / aw, u1 = g.atlasMax.x / aw;
        const float vTop = g.atlasMin.y / ah, vBottom = g.atlasMax.y / ah;
        // Atlas rows count down from the top while local y goes up, so the two lower corners take
        // vBottom.
        const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        Color c = base;
        if (g.color) {
            // A tag sets the colour; the label's alpha (and fades) still apply on top.
            c = Color(g.color->r, g.color->g, g.color->b, g.color->a * base.a) * Tint();
            c.a = g.color->a * base.a;
        }
        context.Quad(local, uvs, &atlas, true, c, true);
    }
}

} // namespace engine::ui
