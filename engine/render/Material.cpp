/*
 * Maps shader property names to colour slots and back, and builds the by-name colour access of
 * Material on that lookup.
 */
#include "engine/render/Material.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Indexed by ColorProperty, so the order must follow the enum's values.
constexpr const char* PROPERTY_NAMES[COLOR_PROPERTY_COUNT] = {"_Color", "_HColor", "_SColor"};
}

bool ColorPropertyFromName(std::string_view name, ColorProperty& out) {
    for (int i = 0; i < COLOR_PROPERTY_COUNT; ++i)
        if (name == PROPERTY_NAMES[i]) {
            out = static_cast<ColorProperty>(i);
            return true;
        }
    return false;
}

// There is no range check; `property` must be one of the enum's values.
const char* ColorPropertyName(ColorProperty property) {
    return PROPERTY_NAMES[static_cast<int>(property)];
}

bool Material::SetColor(std::string_view name, const Color& c) {
    ColorProperty p;
    if (!ColorPropertyFromName(name, p)) {
        Log::Warning("Material '" + _name + "': no colour property '" + std::string(name) + "'");
        return false;
    }
    SetColor(p, c);
    return true;
}

// An unknown name logs a warning and yields black, so callers cannot tell it from a stored black.
Color Material::GetColor(std::string_view name) const {
    ColorProperty p;
    if (!ColorPropertyFromName(name, p)) {
        Log::Warning("Material '" + _name + "': no colour property '" + std::string(name) + "'");
        return Color::Black();
    }
    return GetColor(p);
}

} // namespace engine
