/*
 * Asks fontconfig for its closest font and then checks whether that answer is acceptable. The
 * constructor loads a configuration that the object keeps until its destructor; Find builds a
 * pattern, matches it and rejects a result with the wrong family or language. All three hold the
 * same process-wide lock for their whole body, so instances on different threads take turns. If
 * loading failed, Find returns nothing.
 */
#include "engine/text/FontconfigLocator.h"

#include <array>
#include <cctype>
#include <mutex>
#include <string_view>

#include <fontconfig/fontconfig.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of a UTF-8 name can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsGenericFamily(std::string_view family) {
    static constexpr std::array<std::string_view, 7> GENERIC{"",          "sans-serif", "sans",   "serif",
                                                             "monospace", "system-ui",  "default"};
    std::string lower = Lower(family);
    for (auto g : GENERIC)
        if (lower == g)
            return true;
    return false;
}

// Fontconfig keeps process-wide caches (its object names, the font cache files) that it fills
// without locks, so two runtimes starting their text on two threads race inside it. Every call
// into the library goes through this one lock; they are rare (a font lookup per family).
std::mutex& FontconfigLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

FontconfigLocator::FontconfigLocator() {
    std::lock_guard guard(FontconfigLock());
    _config = FcInitLoadConfigAndFonts();
    if (_config == nullptr)
        Log::Error("Text: fontconfig could not load its configuration; no fonts can be found");
}

FontconfigLocator::~FontconfigLocator() {
    std::lock_guard guard(FontconfigLock());
    if (_config != nullptr)
        FcConfigDestroy(_config);
}

std::optional<FontFile> FontconfigLocator::Find(const FontQuery& query) {
    std::lock_guard guard(FontconfigLock());
    if (_config == nullptr)
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return std::nullopt;
    const bool generic = IsGenericFamily(query.family);
    const std::string family = generic ? std::string("sans-serif") : query.family;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!query.language.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(query.language.c_str()));
    // This is a preference, not a filter; Font::Open still rejects a face that is not scalable.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configuration's
    // rules, such as aliases, and the second fills in properties left unset.
    FcConfigSubstitute(_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return std::nullopt;

    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    // The strings fetched here belong to `match`, so they are copied into `out` before `match` is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        FontFile out;
        out.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            out.faceIndex = index;
        bool familyOk = generic;
        FcChar8* name = nullptr;
        // A font can list several family names, and any of them may satisfy the query, ignoring
        // case: "noto sans" accepts "Noto Sans". The first one is what gets reported.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (i == 0)
                out.family = reinterpret_cast<const char*>(name);
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(query.family))
                familyOk = true;
        }
        bool languageOk = true;
        if (!query.language.empty()) {
            FcLangSet* langs = nullptr;
            // `langs` is read only after its lookup succeeds; a font without language data fails
            // the query. The same language in another territory passes.
            languageOk = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(query.language.c_str())) !=
                             FcLangDifferentLang;
        }
        if (familyOk && languageOk)
            found = std::move(out);
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace engine
