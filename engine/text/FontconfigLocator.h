#pragma once
// Finds installed fonts through fontconfig, the machine's own font catalogue.

#include <optional>

#include "engine/text/FontLocator.h"

struct _FcConfig;

namespace engine {

/// Loads its own fontconfig configuration (the shared cache makes that a few milliseconds) and
/// answers queries with FcFontMatch. A named family matches only when the best match really is
/// that family; generic names ("sans-serif", "sans", "serif", "monospace", empty) take the
/// best match. A language query matches only a font that covers that language.
class FontconfigLocator : public IFontLocator {
public:
    FontconfigLocator();
    ~FontconfigLocator() override;
    FontconfigLocator(const FontconfigLocator&) = delete;
    FontconfigLocator& operator=(const FontconfigLocator&) = delete;

    std::optional<FontFile> Find(const FontQuery& query) override;

private:
    _FcConfig* _config = nullptr;
};

} // namespace engine
