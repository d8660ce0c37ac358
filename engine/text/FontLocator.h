#pragma once
// Seam between the text engine and the machine's font catalogue (fontconfig, or a test's list).

#include <optional>
#include <string>

namespace engine {

/// One face inside a font file (collections such as .ttc hold several).
struct FontFile {
    std::string path;
    int faceIndex = 0;
    std::string family; ///< the family the file reports, for messages
};

/// What a label asks for: a family name (or a generic one such as "sans-serif") and, for
/// scripts that need it, a language such as "zh-cn" so the match covers its characters.
struct FontQuery {
    std::string family;
    std::string language;
};

/// Finds font files. Returns nothing when no installed font answers the query; it never
/// substitutes an unrelated family for a named one, so the caller can report the miss.
class IFontLocator {
public:
    virtual ~IFontLocator() = default;
    virtual std::optional<FontFile> Find(const FontQuery& query) = 0;
};

} // namespace engine
