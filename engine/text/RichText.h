#pragma once
// Splits a label's text into colour runs from its <color=...>...</color> tags.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// A stretch of text in one colour; no colour means the label's own colour.
struct TextRun {
    std::u32string text;
    std::optional<Color> color;
};

/// Parses `utf8` into runs. With `richText` the tags `<color=#RRGGBB>`, `<color=#RRGGBBAA>`,
/// `<color=#RGB>`, `<color=name>` (quotes optional) and `</color>` are taken out of the text
/// and nest; a tag that does not parse, a stray `</color>` and other tags stay as literal text
/// so a typo shows on screen rather than eating characters. An unclosed tag colours the rest.
/// Without `richText` the whole text is one run. O(n) in bytes.
std::vector<TextRun> ParseRichText(std::string_view utf8, bool richText = true);

/// A colour written as "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or one of the names aqua, black,
/// blue, brown, cyan, darkblue, fuchsia, green, grey, gray, lightblue, lime, magenta, maroon,
/// navy, olive, orange, purple, red, silver, teal, white, yellow (case-insensitive).
std::optional<Color> ParseTagColor(std::string_view value);

} // namespace engine
