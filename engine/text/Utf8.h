#pragma once
// UTF-8 to code points and back, tolerant of broken input (bad bytes read as U+FFFD).

#include <string>
#include <string_view>

namespace engine {

/// The replacement character every malformed sequence decodes to.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/// Decodes UTF-8. Overlong forms, surrogates, values above U+10FFFF and truncated sequences
/// each become one U+FFFD, and decoding resumes at the next byte, so no input is ever lost
/// silently or read out of bounds. O(n) in bytes.
std::u32string DecodeUtf8(std::string_view utf8);

/// Encodes code points as UTF-8; invalid code points are written as U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

} // namespace engine
