/*
 * Lays out and measures strings with a text engine and checks the glyph positions, colours and
 * atlas pixels that result. A layout refers to its glyphs by rectangles in the engine's shared
 * atlas, so several tests go from a glyph's rectangle back to the atlas image to see that
 * something was really drawn there. Those rectangles hold only for the atlas generation recorded
 * in the layout. Most tests use the machine's own fonts and therefore allow tolerances instead of
 * exact sizes; one replaces the font lookup to run with none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/text/FontLocator.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

/// A machine without a single font.
class NoFonts : public IFontLocator {
public:
    // Every lookup fails, which leaves the engine without even a default font.
    std::optional<FontFile> Find(const FontQuery&) override { return std::nullopt; }
};

// Adds up the alpha of the pixels under a glyph, each from 0 to 1. A blank or wiped rectangle
// gives 0, so a sum above 1 shows that there is a picture.
float Coverage(const TextEngine& engine, const AtlasRect& r) {
    float sum = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            sum += engine.Atlas().GetImage().GetPixel(x, y).a;
    return sum;
}

// The tests that only measure pass 0 by 0 and leave wrapping off, so the text takes its natural
// size.
TextSettings Box(float w, float h, int px = 32) {
    TextSettings s;
    s.pixelSize = px;
    s.width = w;
    s.height = h;
    return s;
}

// GoogleTest builds a new fixture for each test, so glyphs in the atlas and fonts already reported
// as missing do not carry over from one test to the next.
class TextLayoutTest : public ::testing::Test {
protected:
    TextEngine engine;
};

} // namespace

TEST_F(TextLayoutTest, LatinAndChineseGlyphsBothHaveRealCoverage) {
    ASSERT_TRUE(engine.HasFonts());
    for (const char* text :
         {"Play", "\xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81\xE6\x96\xB0\xE8\xA7\x92\xE8\x89\xB2!",
          "Level 3 \xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81"}) {
        auto layout = LayoutText(engine, text, Box(1000, 100));
        ASSERT_FALSE(layout.glyphs.empty()) << text;
        for (const auto& g : layout.glyphs) {
            EXPECT_FALSE(g.box) << text << ": U+" << std::hex << uint32_t(g.codepoint) << " has no font";
            EXPECT_GT(Coverage(engine, g.atlas), 1.0f) << text;
        }
    }
    EXPECT_EQ(LayoutText(engine, "Play", Box(1000, 100)).glyphs.size(), 4u);
    // Six Chinese characters of three bytes each and the "!" make seven glyphs, so this also fails
    // if bytes are taken for characters.
    EXPECT_EQ(LayoutText(engine, "\xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81\xE6\x96\xB0\xE8\xA7\x92\xE8\x89\xB2!",
                         Box(1000, 100))
                  .glyphs.size(),
              7u);
}

TEST_F(TextLayoutTest, MeasuresWidthLinesAndWrapping) {
    const glm::vec2 play = MeasureText(engine, "Play", Box(0, 0));
    const glm::vec2 twice = MeasureText(engine, "PlayPlay", Box(0, 0));
    EXPECT_GT(play.x, 30.0f);
    EXPECT_NEAR(twice.x, 2 * play.x, 1.0f);
    const glm::vec2 bigger = MeasureText(engine, "Play", Box(0, 0, 64));
    EXPECT_NEAR(bigger.x, 2 * play.x, 4.0f);

    // Kerning pulls "AV" together.
    const float a = MeasureText(engine, "A", Box(0, 0)).x, v = MeasureText(engine, "V", Box(0, 0)).x;
    const float av = MeasureText(engine, "AV", Box(0, 0)).x;
    EXPECT_LT(av, a + v - 0.5f);

    auto one = LayoutText(engine, "Play", Box(0, 0));
    auto two = LayoutText(engine, "Play\nPlay", Box(0, 0));
    auto spaced = Box(0, 0);
    spaced.lineSpacing = 2.0f;
    auto twoSpaced = LayoutText(engine, "Play\nPlay", spaced);
    EXPECT_EQ(two.lineCount, 2);
    // Taking away the height of one line leaves the distance between two lines, which a line
    // spacing of 2 must double.
    const float lineHeight = two.height - one.height;
    EXPECT_GT(lineHeight, 30.0f);
    EXPECT_NEAR(twoSpaced.height - one.height, 2 * lineHeight, 1.0f);

    auto wrapped = Box(200, 500);
    wrapped.wrap = true;
    const char* sentence = "Collect coins and unlock every new character on the road";
    auto layout = LayoutText(engine, sentence, wrapped);
    EXPECT_GT(layout.lineCount, 2);
    EXPECT_LE(layout.width, 200.0f);
    for (const auto& g : layout.glyphs)
        EXPECT_LE(g.max.x, 202.0f);
    // The two halves of the measurement differ: the height follows the wrapped lines, while the
    // width checked next is that of the unwrapped sentence.
    EXPECT_EQ(MeasureText(engine, sentence, wrapped).y, layout.height);
    EXPECT_GT(MeasureText(engine, sentence, wrapped).x, 200.0f); // preferred width ignores wrapping

    // Chinese wraps between characters, never before the closing "!".
    auto cjk = Box(3 * 32 + 4, 500);
    cjk.wrap = true;
    auto cjkLayout =
        LayoutText(engine, "\xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81\xE6\x96\xB0\xE8\xA7\x92\xE8\x89\xB2!", cjk);
    EXPECT_GE(cjkLayout.lineCount, 2);
    const auto& last = cjkLayout.glyphs.back();
    const auto& beforeLast = cjkLayout.glyphs[cjkLayout.glyphs.size() - 2];
    EXPECT_EQ(last.codepoint, U'!');
    EXPECT_NEAR(last.min.y, beforeLast.min.y, 40.0f); // same line as the character before it
    // A "!" wrapped onto a line of its own would go back to the left edge instead of following the
    // last character.
    EXPECT_GT(last.min.x, beforeLast.min.x);
}

TEST_F(TextLayoutTest, AlignsEachWayInsideTheBox) {
    struct Case {
        TextAlignH h;
        TextAlignV v;
    } cases[] = {{TextAlignH::Left, TextAlignV::Top},     {TextAlignH::Center, TextAlignV::Middle},
                 {TextAlignH::Right, TextAlignV::Bottom}, {TextAlignH::Center, TextAlignV::Top},
                 {TextAlignH::Right, TextAlignV::Middle}, {TextAlignH::Left, TextAlignV::Bottom}};
    const float W = 400, H = 200;
    for (const auto& c : cases) {
        auto s = Box(W, H);
        s.alignH = c.h;
        s.alignV = c.v;
        auto layout = LayoutText(engine, "Hello", s);
        ASSERT_FALSE(layout.glyphs.empty());
        // Starts with the limits reversed, so the first glyph replaces all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& g : layout.glyphs) {
            minX = std::min(minX, g.min.x);
            maxX = std::max(maxX, g.max.x);
            minY = std::min(minY, g.min.y);
            maxY = std::max(maxY, g.max.y);
        }
        const std::string name = std::to_string(int(c.h)) + "/" + std::to_string(int(c.v));
        if (c.h == TextAlignH::Left) {
            EXPECT_NEAR(minX, 0, 4) << name;
        }
        if (c.h == TextAlignH::Center) {
            EXPECT_NEAR((minX + maxX) / 2, W / 2, 4) << name;
        }
        if (c.h == TextAlignH::Right) {
            EXPECT_NEAR(maxX, W, 4) << name;
        }
        EXPECT_GE(minY, 0.0f) << name;
        EXPECT_LE(maxY, H) << name;
        if (c.v == TextAlignV::Top) {
            // Y grows upwards from the bottom of the box, so text aligned to the top lies above
            // the middle, at values over 100 in this box of 200.
            EXPECT_GT(minY, H / 2) << name;
        }
        if (c.v == TextAlignV::Bottom) {
            EXPECT_LT(maxY, H / 2) << name;
        }
        if (c.v == TextAlignV::Middle) {
            EXPECT_NEAR((minY + maxY) / 2, H / 2, 12) << name;
        }
    }
}

TEST_F(TextLayoutTest, ColourTagsColourTheirGlyphsOnly) {
    auto layout = LayoutText(engine, "Get <color=yellow>100</color> coins", Box(1000, 100));
    std::u32string tagged, plain;
    for (const auto& g : layout.glyphs) {
        if (g.color) {
            EXPECT_EQ(*g.color, Color(1, 1, 0, 1));
            tagged.push_back(g.codepoint);
        } else {
            plain.push_back(g.codepoint);
        }
    }
    EXPECT_EQ(tagged, U"100");
    // Spaces move the position along but produce no glyph, so "Get " and " coins" join up here.
    EXPECT_EQ(plain, U"Getcoins");
    auto untagged = Box(1000, 100);
    untagged.richText = false;
    // 14 characters for the opening tag, 1 for the digit and 8 for the closing tag.
    EXPECT_EQ(LayoutText(engine, "<color=yellow>1</color>", untagged).glyphs.size(),
              23u); // tags drawn as text
}

TEST_F(TextLayoutTest, MissingFontFallsBackToTheDefaultWithOneError) {
    LogCapture log;
    auto s = Box(1000, 100);
    s.family = "No Such Font Family";
    auto first = LayoutText(engine, "Play", s);
    // The second layout asks for the same missing family, and the count below must still be one:
    // the error is logged per family, not per layout.
    auto second = LayoutText(engine, "Play again", s);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("No Such Font Family"));
    const FontChain& fallback = engine.Chain("");
    ASSERT_FALSE(fallback.fonts.empty());
    // The message must also name the font used instead, not only the one that was missing.
    EXPECT_TRUE(log.Contains(fallback.fonts.front()->File().family));
    ASSERT_EQ(first.glyphs.size(), 4u);
    for (const auto& g : first.glyphs)
        EXPECT_FALSE(g.box);
    // Same glyphs as the default font's.
    auto plain = LayoutText(engine, "Play", Box(1000, 100));
    EXPECT_EQ(first.width, plain.width);
}

TEST(TextLayoutNoFonts, OneErrorThenBoxesAndNoCrash) {
    LogCapture log;
    TextEngine engine(std::make_unique<NoFonts>());
    EXPECT_FALSE(engine.HasFonts());
    TextSettings s;
    s.width = 300;
    s.height = 100;
    s.wrap = true;
    auto layout = LayoutText(engine, "Play \xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81", s);
    // With no fonts at all, asking for another family must not add a second error.
    s.family = "Other";
    LayoutText(engine, "More text", s);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Four letters and three Chinese characters; the space has no box.
    ASSERT_EQ(layout.glyphs.size(), 7u);
    for (const auto& g : layout.glyphs) {
        EXPECT_TRUE(g.box);
        EXPECT_GT(Coverage(engine, g.atlas), 1.0f);
    }
    EXPECT_GT(MeasureText(engine, "Play", s).x, 0.0f);
}

TEST(TextLayoutAtlas, AFullAtlasIsRefilledAndTheLayoutStaysValid) {
    // Glyph fields carry a margin of distance round each glyph: 256 pixels a side hold about
    // twenty capitals, so the third batch fills the atlas.
    TextEngineOptions options;
    // The atlas starts at 128 pixels a side and may grow to 256, after which the only way to make
    // room is to clear it.
    options.atlasSize = 128;
    options.maxAtlasSize = 256;
    TextEngine engine(nullptr, options);
    TextSettings s;
    s.pixelSize = 40;
    s.width = 2000;
    s.height = 100;
    LogCapture log;
    const uint32_t start = engine.Atlas().Generation();
    const char* batches[] = {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "abcdefgh", "ijklmnop"};
    TextLayoutResult layout;
    for (const char* batch : batches) {
        layout = LayoutText(engine, batch, s);
        // Stops at the batch that caused the refill, so the layout checked below is the one that
        // was being built when its earlier glyphs were wiped.
        if (engine.Atlas().Generation() != start)
            break;
    }
    EXPECT_GT(engine.Atlas().Generation(), start);
    // The layout must carry the number of the refilled atlas; an older one would mean that some
    // rectangles point at wiped pixels.
    EXPECT_EQ(layout.atlasGeneration, engine.Atlas().Generation());
    EXPECT_TRUE(log.Contains("atlas full"));
    ASSERT_EQ(layout.glyphs.size(), 8u);
    for (const auto& g : layout.glyphs) {
        // Checked with ASSERT before Coverage reads the pixels, so a rectangle outside the image
        // ends the test first.
        ASSERT_LE(g.atlas.x + g.atlas.width, engine.Atlas().GetImage().Width());
        ASSERT_LE(g.atlas.y + g.atlas.height, engine.Atlas().GetImage().Height());
        EXPECT_GT(Coverage(engine, g.atlas), 1.0f);
    }
    EXPECT_GT(Coverage(engine, layout.glyphs.back().atlas), 1.0f);
}

TEST_F(TextLayoutTest, GlyphsAreDistanceFieldsThatServeEverySize) {
    const auto small = LayoutText(engine, "I", Box(0, 0, 12));
    const auto big = LayoutText(engine, "I", Box(0, 0, 300));
    ASSERT_EQ(small.glyphs.size(), 1u);
    ASSERT_EQ(big.glyphs.size(), 1u);
    const AtlasRect r = big.glyphs[0].atlas;
    const AtlasRect s = small.glyphs[0].atlas;
    // Sizes 12 and 300 share one rectangle, so the size changes only how large the glyph is
    // placed, not what is stored.
    EXPECT_TRUE(r.x == s.x && r.y == s.y && r.width == s.width && r.height == s.height) << "one field";
    const glm::vec2 bigSize = big.glyphs[0].max - big.glyphs[0].min;
    EXPECT_GT(bigSize.y, 0.6f * 300);
    EXPECT_LT(bigSize.y, 1.0f * 300);
    EXPECT_GT(bigSize.x, 0.05f * 300) << "the stem and its soft edge";
    // Across the stem's middle row the field rises from far outside (0) through the outline
    // (128) to inside and back, a step per pixel: a coverage picture has at most one soft
    // pixel per edge.
    const Image& atlas = engine.Atlas().GetImage();
    const int y = r.y + r.height / 2;
    std::vector<int> v;
    for (int x = r.x; x < r.x + r.width; ++x)
        v.push_back(static_cast<int>(atlas.GetPixel(x, y).a * 255.0f + 0.5f));
    EXPECT_LT(v.front(), 16);
    EXPECT_LT(v.back(), 16);
    const int peak = *std::max_element(v.begin(), v.end());
    EXPECT_GT(peak, 150);
    // Counts the pixels that are neither nearly empty nor nearly full. A coverage picture would
    // give at most two across the stem, one per edge, so six or more show a gradual slope.
    int between = 0;
    for (int value : v)
        between += (value > 24 && value < 232) ? 1 : 0;
    EXPECT_GE(between, 6);
    // max_element returns the first of equal peaks, so the loop below checks just the rising side.
    const size_t top = static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin());
    for (size_t i = 1; i <= top; ++i)
        EXPECT_GE(v[i], v[i - 1]) << "rises towards the stem at " << i;
}
