/*
 * Converts between UTF-8 bytes and code points, replacing whatever is invalid instead of failing.
 * Decoding sorts each lead byte by its high bits, gathers the continuation bytes and then checks
 * the finished value. Encoding picks one to four bytes by the size of the value.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine {

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each pass uses at least one byte and adds one code point, so this capacity is enough for the
    // whole loop.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<uint8_t>(utf8[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length;
        char32_t cp;
        char32_t minimum;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(REPLACEMENT_CHARACTER);
            ++i;
            continue;
        }
        // The length is tested first, so a sequence cut off by the end of the input fails before
        // its missing bytes are read.
        bool ok = i + static_cast<size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // `minimum` catches overlong forms: C0 80 gathers to 0, below the 0x80 a two-byte form
        // must reach.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT_CHARACTER);
            // Skipping just the lead byte lets a valid character after it survive. A truncated E2
            // 82 gives two replacements, one per byte.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = REPLACEMENT_CHARACTER;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC splits into 2, 0x02 and 0x2C, written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace engine
