/*
 * Checks that decoding UTF-8 yields one U+FFFD for each byte it can't use, and that encoding
 * reverses decoding for valid text.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

TEST(Utf8, DecodesEveryLengthAndReplacesBrokenSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        // Replacement is per byte, not per sequence: the two bytes C0 AF give two U+FFFD, and the
        // cut-off E5 B7 gives two after "ok".
        std::u32string expected;
    } cases[] = {
        {"ascii", "Play", U"Play"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE5\xB7\xB2", U"\u5DF2"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"truncated at end", "ok\xE5\xB7", U"ok\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodeIsTheInverseOfDecode) {
    const std::string text =
        "Get 100 coins \xE5\xB7\xB2\xE8\xA7\xA3\xE9\x94\x81\xE6\x96\xB0\xE8\xA7\x92\xE8\x89\xB2! "
        "\xF0\x9F\x98\x80";
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // A lone surrogate has no UTF-8 form, so it comes out as EF BF BD, the encoding of U+FFFD.
    EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
}
