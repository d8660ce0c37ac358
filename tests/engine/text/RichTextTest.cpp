/*
 * Feeds marked-up strings to the rich text parser and checks the runs that come out: their visible
 * text, their colours, and which malformed tags are kept as ordinary text.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {
// Joins the text of all runs, ignoring colours, so a case can compare what the reader would see.
std::string Flatten(const std::vector<TextRun>& runs) {
    std::u32string all;
    for (const auto& r : runs)
        all += r.text;
    return EncodeUtf8(all);
}
} // namespace

TEST(RichText, ColourTagSplitsTheTextIntoRuns) {
    auto runs = ParseRichText("Get <color=yellow>100</color> coins");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(EncodeUtf8(runs[0].text), "Get ");
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(EncodeUtf8(runs[1].text), "100");
    ASSERT_TRUE(runs[1].color.has_value());
    EXPECT_EQ(*runs[1].color, Color(1, 1, 0, 1));
    EXPECT_EQ(EncodeUtf8(runs[2].text), " coins");
    EXPECT_FALSE(runs[2].color.has_value());
}

TEST(RichText, TagsNestAndUnknownOrBrokenTagsStayLiteral) {
    struct Case {
        const char* input;
        const char* visible;
        size_t runs;
    } cases[] = {
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", "abc", 3},
        {"<b>bold</b>", "<b>bold</b>", 1},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>", 1},
        {"stray</color>", "stray</color>", 1},
        {"a < b > c", "a < b > c", 1},
        {"<color=#12345>x", "<color=#12345>x", 1},
        {"open <color=red>to the end", "open to the end", 2},
        {"<COLOR=\"Yellow\">y</COLOR>", "y", 1},
    };
    // A tag left open colours everything up to the end, so "open <color=red>to the end" gives two
    // runs. A tag with a colour that cannot be read stays in the text, and its closing tag then
    // has nothing to close and stays too.
    for (const auto& c : cases) {
        auto runs = ParseRichText(c.input);
        EXPECT_EQ(Flatten(runs), c.visible) << c.input;
        EXPECT_EQ(runs.size(), c.runs) << c.input;
    }
    auto nested = ParseRichText("<color=#FF0000>a<color=#00FF00>b</color>c</color>");
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(*nested[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(*nested[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(*nested[2].color, Color(1, 0, 0, 1)); // back to the outer colour
}

TEST(RichText, HexFormsAndPlainMode) {
    // The last pair of digits is alpha: 80 in hex is 128, so 128 / 255.
    EXPECT_EQ(*ParseTagColor("#FFFFFF80"), Color(1, 1, 1, 128 / 255.0f));
    // In the short form each digit stands for a doubled pair, so F00 equals FF0000.
    EXPECT_EQ(*ParseTagColor("#F00"), Color(1, 0, 0, 1));
    EXPECT_EQ(*ParseTagColor("orange"), Color::FromHex(0xFFA500));
    EXPECT_FALSE(ParseTagColor("#GG0000").has_value());
    auto plain = ParseRichText("Get <color=yellow>100</color>", false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(EncodeUtf8(plain[0].text), "Get <color=yellow>100</color>");
}
