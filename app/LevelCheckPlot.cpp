/*
 * Draws the level checker's results as two stacked charts, survivors on a log scale and coins on a
 * linear one, with a curve for each bot. Layout turns the results into a flat list of marks in
 * pixel coordinates, y growing downwards, and Draw and Svg both walk that list, so a change to the
 * picture's content belongs in Layout. Marks are painted in list order, which is why the
 * background comes first. Write picks the format from the file name and refuses an empty result
 * list before drawing.
 */
#include "app/LevelCheckPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/LevelChecker.h"
#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"

namespace app {

namespace {

// The picture as a list of marks, so the PNG and the SVG draw the same thing.
struct Mark {
    // A Line uses both points below, a Rect takes them as its top left and bottom right corners,
    // and the other kinds read only x0 and y0.
    enum Kind { Line, Rect, Cross, Dot, Text } kind;
    // Layout fills marks by position, so the order of these fields must match its initialiser
    // lists.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    engine::Color color;
    float width = 1;
    std::string text;
    // Half the extent of a Cross, the radius of a Dot, or the font size of a Text.
    float size = 14;
    int anchor = 0; // text: -1 left, 0 middle, 1 right
};

const engine::Color BACKGROUND{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color AXIS{0.25f, 0.25f, 0.3f, 1.0f};
const engine::Color GRID{0.88f, 0.88f, 0.9f, 1.0f};
const engine::Color GOOD{0.13f, 0.4f, 0.85f, 1.0f};
const engine::Color CARELESS{0.93f, 0.5f, 0.1f, 1.0f};
const engine::Color LOST{0.85f, 0.1f, 0.1f, 1.0f};

struct Panel {
    float left, top, right, bottom;
    std::string title;
    bool logScale;
};

// Keeps axis labels narrow: 950 stays "950", 2500 becomes "2.5k" and 20000 becomes "20k".
std::string Short(double v) {
    if (v >= 1000.0) {
        char t[32];
        std::snprintf(t, sizeof t, v >= 10000.0 ? "%.0fk" : "%.1fk", v / 1000.0);
        return t;
    }
    return std::to_string(static_cast<long long>(std::lround(v)));
}

// Expects results in level order: the title takes its range from the first and last entries, and
// the curves join neighbours.
std::vector<Mark> Layout(const std::vector<LevelCheckResult>& results) {
    std::vector<Mark> marks;
    auto line = [&](float x0, float y0, float x1, float y1, engine::Color c, float w) {
        marks.push_back({Mark::Line, x0, y0, x1, y1, c, w, {}, 0, 0});
    };
    auto text = [&](float x, float y, std::string s, float size, int anchor, engine::Color c = AXIS) {
        marks.push_back({Mark::Text, x, y, 0, 0, c, 1, std::move(s), size, anchor});
    };
    const float W = LevelCheckPlot::WIDTH, H = LevelCheckPlot::HEIGHT;
    marks.push_back({Mark::Rect, 0, 0, W, H, BACKGROUND, 0, {}, 0, 0});
    const int first = results.empty() ? 0 : results.front().level;
    const int last = results.empty() ? 0 : results.back().level;
    text(W / 2, 34, "Difficulty curve, levels " + std::to_string(first) + " to " + std::to_string(last), 24, 0);
    // Legend.
    line(W - 420, 60, W - 390, 60, GOOD, 3);
    text(W - 384, 66, "good bot", 16, -1);
    line(W - 290, 60, W - 260, 60, CARELESS, 3);
    text(W - 254, 66, "careless bot", 16, -1);
    marks.push_back({Mark::Cross, W - 130, 60, 0, 0, LOST, 2.5f, {}, 7, 0});
    text(W - 118, 66, "lost", 16, -1);

    // The order counts: value below reads survivors for panel 0 and reward for panel 1.
    const Panel panels[] = {{90, 90, W - 40, 390, "survivors at the ending", true},
                            {90, 440, W - 40, 700, "coins paid", false}};
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = panels[p];
        auto value = [&](const LevelCheckRun& run) { return p == 0 ? double(run.survivors) : double(run.reward); };
        // Starting at 1 keeps top positive when every value is 0, so the logarithm that finds the
        // step stays finite.
        double top = 1;
        for (const auto& r : results)
            top = std::max({top, value(r.good), value(r.careless)});
        // Axis range: powers of ten for the log scale, a round step for the linear one.
        double maxAxis = 10, step = 0;
        // A top of 250 gives an axis up to 1000. The axis never ends below 10, so yOf does not
        // divide by a zero logarithm.
        if (panel.logScale) {
            while (maxAxis < top)
                maxAxis *= 10;
        } else {
            // Aims at about five intervals, with a step of 1, 2, 5 or 10 times a power of ten. For
            // a top of 730, raw is 146 and mag 100, so step is 200 and the axis ends at 4 * 200 =
            // 800.
            const double raw = top / 5;
            const double mag = std::pow(10.0, std::floor(std::log10(raw)));
            step = raw <= mag ? mag : raw <= 2 * mag ? 2 * mag : raw <= 5 * mag ? 5 * mag : 10 * mag;
            maxAxis = std::ceil(top / step) * step;
        }
        auto yOf = [&](double v) {
            // Values below 1 are lifted to 1 on the log scale, so 0 survivors sit on the bottom
            // axis. With maxAxis 1000, a value of 100 lands two thirds of the way up.
            double t = panel.logScale ? std::log10(std::max(v, 1.0)) / std::log10(maxAxis) : v / maxAxis;
            return panel.bottom - static_cast<float>(std::clamp(t, 0.0, 1.0)) * (panel.bottom - panel.top);
        };
        const int count = std::max<int>(static_cast<int>(results.size()), 1);
        // Each level gets an equal column with its point in the middle: 4 levels over 1000 pixels
        // put the first one 125 from the left edge.
        auto xOf = [&](size_t i) {
            return panel.left + (static_cast<float>(i) + 0.5f) * (panel.right - panel.left) / static_cast<float>(count);
        };
        // Grid and y labels.
        std::vector<double> ticks;
        // Half a step of slack on the linear scale keeps the top tick even if the repeated
        // additions round to just above maxAxis.
        if (panel.logScale)
            for (double v = 1; v <= maxAxis; v *= 10)
                ticks.push_back(v);
        else
            for (double v = 0; v <= maxAxis + step / 2; v += step)
                ticks.push_back(v);
        for (double v : ticks) {
            line(panel.left, yOf(v), panel.right, yOf(v), GRID, 1);
            // y is the text's baseline, so 5 pixels down brings the label roughly level with its
            // grid line.
            text(panel.left - 8, yOf(v) + 5, Short(v), 14, 1);
        }
        line(panel.left, panel.top, panel.left, panel.bottom, AXIS, 1.5f);
        line(panel.left, panel.bottom, panel.right, panel.bottom, AXIS, 1.5f);
        text(panel.left, panel.top - 10, panel.title + (panel.logScale ? " (log scale)" : ""), 17, -1);
        // Stage boundaries every three levels, and the level numbers.
        for (size_t i = 0; i < results.size(); ++i) {
            const int level = results[i].level;
            if (level % 3 == 0)
                line(xOf(i), panel.top, xOf(i), panel.bottom, GRID, 1);
            if (count <= 20 || level % 2 == 0)
                text(xOf(i), panel.bottom + 18, std::to_string(level), 13, 0);
        }
        // The two curves; a lost level drops to the axis with a cross.
        for (int b = 0; b < 2; ++b) {
            const engine::Color colour = b == 0 ? GOOD : CARELESS;
            for (size_t i = 0; i < results.size(); ++i) {
                const LevelCheckRun& run = b == 0 ? results[i].good : results[i].careless;
                // The bots are shifted 2 pixels to either side, so two equal curves both stay
                // visible.
                const float x = xOf(i) + (b == 0 ? -2.0f : 2.0f), y = yOf(value(run));
                if (i > 0) {
                    const LevelCheckRun& prev = b == 0 ? results[i - 1].good : results[i - 1].careless;
                    line(xOf(i - 1) + (b == 0 ? -2.0f : 2.0f), yOf(value(prev)), x, y, colour, 2.5f);
                }
                // The curve still runs through a lost run's value; only the marker moves to the
                // axis. The two heights, 8 and 18 pixels, let both bots' losses at one level be
                // told apart.
                if (run.won)
                    marks.push_back({Mark::Dot, x, y, 0, 0, colour, 1, {}, 4, 0});
                else
                    marks.push_back({Mark::Cross, x, panel.bottom - (b == 0 ? 8.0f : 18.0f), 0, 0, LOST, 2.5f, {}, 6, 0});
            }
        }
    }
    text(W / 2, H - 20, "level (a line every stage of three; the last level of each stage fights the boss)", 15, 0);
    return marks;
}

// Mixes the colour over the pixel by coverage a times its own alpha and leaves the result opaque.
// Pixels outside the image are skipped, so callers may loop over boxes that stick out of it.
void Blend(engine::Image& img, int x, int y, engine::Color c, float a) {
    if (a <= 0.0f || x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
        return;
    a = std::min(a, 1.0f) * c.a;
    const engine::Color under = img.GetPixel(x, y);
    img.SetPixel(x, y, {under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a, under.b + (c.b - under.b) * a, 1.0f});
}

// An anti-aliased thick segment: coverage from the distance to the segment.
void DrawLine(engine::Image& img, float x0, float y0, float x1, float y1, engine::Color c, float width) {
    const float r = width * 0.5f;
    // The box reaches a pixel beyond the stroke on each side, so the soft edge is not cut off.
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Equal end points give t = 0 and the distance to a single point. Draw relies on this
            // to paint a Dot.
            const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float d = std::hypot(px - t * dx, py - t * dy);
            // Coverage fades over one pixel around the edge: with width 3, r is 1.5, so a pixel
            // centre 1 away is solid, 1.5 away half covered and 2 away untouched.
            Blend(img, x, y, c, std::clamp(r + 0.5f - d, 0.0f, 1.0f));
        }
}

// Anchoring needs the full width first, so one loop collects the glyphs with their pen offsets and
// a second one paints them.
float DrawText(engine::TextEngine& engine, engine::Image& img, const Mark& m, bool measureOnly) {
    const engine::FontChain& chain = engine.Chain("");
    const int px = static_cast<int>(m.size);
    float width = 0;
    std::vector<std::pair<engine::GlyphInfo, float>> glyphs;
    for (char32_t cp : engine::DecodeUtf8(m.text)) {
        engine::GlyphInfo g = engine.Glyph(chain, cp, px);
        glyphs.push_back({g, width});
        width += g.advance;
    }
    if (measureOnly)
        return width;
    // For a text 100 wide at x0 = 300, this gives 300, 250 or 200 for anchor -1, 0 or 1.
    const float startX = m.anchor < 0 ? m.x0 : m.anchor == 0 ? m.x0 - width / 2 : m.x0 - width;
    const engine::Image& atlas = engine.Atlas().GetImage();
    for (const auto& [g, penX] : glyphs) {
        // A skipped glyph leaves a gap, as its advance is already in the later pen offsets. The
        // size test also keeps zero out of the divisions below.
        if (g.width <= 0 || g.height <= 0 || g.box)
            continue;
        const float qx = startX + penX + g.left, qy = m.y0 - g.top;
        // The glyph's scale from atlas to picture, times the spread of the distance field.
        const float sharp = g.width / std::max(g.atlasRight - g.atlasLeft, 1.0f) * engine::TextEngine::DISTANCE_FIELD_SPREAD;
        for (int y = static_cast<int>(std::floor(qy)); y < static_cast<int>(std::ceil(qy + g.height)); ++y)
            for (int x = static_cast<int>(std::floor(qx)); x < static_cast<int>(std::ceil(qx + g.width)); ++x) {
                const float u = g.atlasLeft + (x + 0.5f - qx) / g.width * (g.atlasRight - g.atlasLeft);
                const float v = g.atlasTop + (y + 0.5f - qy) / g.height * (g.atlasBottom - g.atlasTop);
                const float field = atlas.GetPixel(static_cast<int>(u), static_cast<int>(v)).a;
                // The outline lies where the field is 0.5. With sharp = 4, a field of 0.5 gives
                // half coverage and 0.5625 already gives full coverage.
                Blend(img, x, y, m.color, std::clamp((field - 0.5f) * sharp * 2.0f + 0.5f, 0.0f, 1.0f));
            }
    }
    return width;
}

// Channels must lie within 0 to 1, as "#rrggbb" and its terminator fill t exactly. Alpha is
// dropped.
std::string Hex(engine::Color c) {
    char t[8];
    std::snprintf(t, sizeof t, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                  static_cast<int>(c.b * 255 + 0.5f));
    return t;
}

std::string Escape(const std::string& s) {
    std::string out;
    // Going character by character, the '&' of an entity just written is not escaped again. Quotes
    // pass unchanged, so this suits element text, not attribute values.
    for (char ch : s)
        out += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : ch == '&' ? "&amp;" : std::string(1, ch);
    return out;
}

} // namespace

engine::Image LevelCheckPlot::Draw(const std::vector<LevelCheckResult>& results) {
    engine::Image img(WIDTH, HEIGHT, BACKGROUND);
    engine::TextEngine text;
    for (const Mark& m : Layout(results)) {
        switch (m.kind) {
        case Mark::Rect:
            for (int y = static_cast<int>(m.y0); y < static_cast<int>(m.y1); ++y)
                for (int x = static_cast<int>(m.x0); x < static_cast<int>(m.x1); ++x)
                    img.SetPixel(x, y, m.color);
            break;
        case Mark::Line:
            DrawLine(img, m.x0, m.y0, m.x1, m.y1, m.color, m.width);
            break;
        case Mark::Cross:
            DrawLine(img, m.x0 - m.size, m.y0 - m.size, m.x0 + m.size, m.y0 + m.size, m.color, m.width);
            DrawLine(img, m.x0 - m.size, m.y0 + m.size, m.x0 + m.size, m.y0 - m.size, m.color, m.width);
            break;
        case Mark::Dot:
            // A line of no length, as wide as the dot's diameter, comes out as a filled disc.
            DrawLine(img, m.x0, m.y0, m.x0, m.y0, m.color, m.size * 2);
            break;
        case Mark::Text:
            DrawText(text, img, m, false);
            break;
        }
    }
    img.MarkChanged();
    return img;
}

std::string LevelCheckPlot::Svg(const std::vector<LevelCheckResult>& results) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
                      std::to_string(HEIGHT) + "\" font-family=\"sans-serif\">\n";
    auto num = [](float v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", v);
        return std::string(t);
    };
    for (const Mark& m : Layout(results)) {
        switch (m.kind) {
        case Mark::Rect:
            out += "<rect x=\"" + num(m.x0) + "\" y=\"" + num(m.y0) + "\" width=\"" + num(m.x1 - m.x0) + "\" height=\"" +
                   num(m.y1 - m.y0) + "\" fill=\"" + Hex(m.color) + "\"/>\n";
            break;
        // Round caps match the bitmap, where measuring the distance to the segment rounds the ends
        // too.
        case Mark::Line:
            out += "<line x1=\"" + num(m.x0) + "\" y1=\"" + num(m.y0) + "\" x2=\"" + num(m.x1) + "\" y2=\"" + num(m.y1) +
                   "\" stroke=\"" + Hex(m.color) + "\" stroke-width=\"" + num(m.width) + "\" stroke-linecap=\"round\"/>\n";
            break;
        case Mark::Cross:
            out += "<path d=\"M" + num(m.x0 - m.size) + " " + num(m.y0 - m.size) + "L" + num(m.x0 + m.size) + " " +
                   num(m.y0 + m.size) + "M" + num(m.x0 - m.size) + " " + num(m.y0 + m.size) + "L" + num(m.x0 + m.size) +
                   " " + num(m.y0 - m.size) + "\" stroke=\"" + Hex(m.color) + "\" stroke-width=\"" + num(m.width) + "\"/>\n";
            break;
        case Mark::Dot:
            out += "<circle cx=\"" + num(m.x0) + "\" cy=\"" + num(m.y0) + "\" r=\"" + num(m.size) + "\" fill=\"" +
                   Hex(m.color) + "\"/>\n";
            break;
        case Mark::Text:
            // The viewer does the anchoring here, so no text has to be measured as in DrawText.
            out += "<text x=\"" + num(m.x0) + "\" y=\"" + num(m.y0) + "\" font-size=\"" + num(m.size) + "\" fill=\"" +
                   Hex(m.color) + "\" text-anchor=\"" + (m.anchor < 0 ? "start" : m.anchor == 0 ? "middle" : "end") + "\">" +
                   Escape(m.text) + "</text>\n";
            break;
        }
    }
    return out + "</svg>\n";
}

bool LevelCheckPlot::Write(const std::string& path, const std::vector<LevelCheckResult>& results, std::string& error) {
    if (results.empty()) {
        error = "no level was checked";
        return false;
    }
    // The match is case-sensitive, and any other ending gives a PNG. The length test keeps size()
    // - 4 from wrapping round on short names.
    const bool svg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    if (svg) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Svg(results);
        // Catches a failed open as well, since writing to an unopened stream leaves it in a failed
        // state.
        if (!out) {
            error = "'" + path + "' cannot be written";
            return false;
        }
        return true;
    }
    if (!engine::PngFile::Write(path, Draw(results))) {
        error = "'" + path + "' cannot be written";
        return false;
    }
    return true;
}

} // namespace app
