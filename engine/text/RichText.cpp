/*
 * Turns tagged label text into a list of runs, each decoded to UTF-32 with an optional colour. The
 * parser walks the bytes once, gathering literal text in a pending buffer and keeping the open
 * colours on a stack whose top colours the text being gathered. A tag that parses closes the
 * current run and changes the stack; whatever else is met goes into the buffer as it stands.
 */
#include "engine/text/RichText.h"

#include "engine/core/TextCompare.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// The values are 0xRRGGBB. The array size is written out, so a new name needs a larger count too.
constexpr std::array<NamedColor, 23> NAMED_COLORS{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    // The size test keeps a lone quote from counting as a pair; a pair with nothing inside becomes
    // empty and is turned down below.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty())
        return std::nullopt;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        uint32_t digits[8];
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        for (size_t i = 0; i < hex.size(); ++i) {
            int d = HexDigit(hex[i]);
            if (d < 0)
                return std::nullopt;
            digits[i] = static_cast<uint32_t>(d);
        }
        // Alpha starts at 255, so forms without it are opaque. "#F80" gives 15 * 17 = 255, 8 * 17
        // = 136 and 0.
        uint32_t channels[4] = {0, 0, 0, 255};
        if (hex.size() <= 4) {
            for (size_t i = 0; i < hex.size(); ++i)
                channels[i] = digits[i] * 17; // #RGB means #RRGGBB
        } else {
            for (size_t i = 0; i < hex.size() / 2; ++i)
                channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
        }
        return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
    }
    for (const auto& named : NAMED_COLORS)
        if (EqualsIgnoreCase(value, named.name))
            return Color::FromHex(named.rgb);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view utf8, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        runs.push_back({DecodeUtf8(utf8), std::nullopt});
        return runs;
    }
    std::vector<Color> stack;
    std::string pending;
    // The run takes the colour on top of the stack now, so this has to be called before a push or
    // pop, not after. Adjacent tags with no text between them add no empty run.
    auto flush = [&] {
        if (pending.empty())
            return;
        std::optional<Color> color;
        if (!stack.empty())
            color = stack.back();
        runs.push_back({DecodeUtf8(pending), color});
        pending.clear();
    };
    size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            size_t close = utf8.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = utf8.substr(i + 1, close - i - 1);
                if (StartsWithIgnoreCase(tag, "color=")) {
                    if (auto color = ParseTagColor(tag.substr(6))) {
                        flush();
                        stack.push_back(*color);
                        i = close + 1;
                        continue;
                    }
                } else if (EqualsIgnoreCase(tag, "/color") && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected tag loses only its '<' to the buffer here and scanning resumes at the next
        // byte, so in "<b<color=red>" the inner tag is still recognised. Going byte by byte cannot
        // split a character, since '<' and '>' do not occur inside multi-byte UTF-8 sequences.
        pending.push_back(utf8[i]);
        ++i;
    }
    flush();
    return runs;
}

} // namespace engine
