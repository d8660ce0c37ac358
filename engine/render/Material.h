#pragma once
// How a mesh is shaded: the shader kind, its colours, an optional texture and blending.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/image/Image.h"

namespace engine {

/// The shaders the renderer knows. Toon is the two-tone lit look of the crowd and the track;
/// Unlit ignores the light (sprites, particles, signs).
enum class ShaderKind : uint8_t { Toon, Unlit };

/// How a material's pixels combine with what is already drawn. Opaque writes depth; the others
/// draw after every opaque batch without writing depth.
enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

/// The colour properties a material and a per-renderer override can set, by their shader names:
/// "_Color" (main colour), "_HColor" (highlight: tint of the lit side), "_SColor" (shadow side).
enum class ColorProperty : uint8_t { Main = 0, Highlight = 1, Shadow = 2 };
constexpr int COLOR_PROPERTY_COUNT = 3;

/// Looks a property name up; false (nothing written) for a name the shaders do not have.
bool ColorPropertyFromName(std::string_view name, ColorProperty& out);
const char* ColorPropertyName(ColorProperty property);

/// Shared between renderers through `std::shared_ptr<Material>`: changing it changes every
/// renderer that uses it (per-renderer changes go through MeshRenderer::SetColor instead).
class Material {
public:
    Material() = default;
    explicit Material(std::string name, ShaderKind kind = ShaderKind::Toon)
        : shader(kind), _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    ShaderKind shader = ShaderKind::Toon;
    BlendMode blend = BlendMode::Opaque;
    /// Main colour, highlight tint and shadow colour (indexed by ColorProperty).
    Color colors[COLOR_PROPERTY_COUNT] = {Color::White(), Color::White(), Color(0.55f, 0.55f, 0.65f, 1.0f)};
    /// Optional texture multiplied with the main colour; null draws the plain colour.
    std::shared_ptr<Image> texture;
    /// Texture holds coverage in alpha only (glyph atlases): the colour comes from the material.
    bool textureAlphaOnly = false;
    /// Where the toon shade switches from shadow to lit (on the -1..1 light term) and how soft
    /// the switch is.
    float toonThreshold = 0.0f;
    float toonSmoothness = 0.08f;
    /// Fog applies to this material (off for sky-like or screen-facing effects).
    bool receivesFog = true;
    /// Draw both faces (flat cards, particles).
    bool doubleSided = false;

    Color GetColor(ColorProperty p) const { return colors[static_cast<int>(p)]; }
    void SetColor(ColorProperty p, const Color& c) { colors[static_cast<int>(p)] = c; }
    /// By shader property name; an unknown name logs a warning and changes nothing.
    bool SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;

private:
    std::string _name;
};

} // namespace engine
