#pragma once
// Where a theme's scenery stands along a level: the rows beside the road and the large pieces
// beyond its end, worked out from the theme's numbers alone (no scene, no meshes), so the
// numbers a theme file holds can be checked without building a level.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "game/content/ThemeData.h"

namespace game {

/// One scenery piece: which kind, where, how large, turned how far about the vertical axis.
struct SceneryPlacement {
    std::string kind;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    float yawDegrees = 0.0f;
};

/// Pure layout of a theme's scenery. The theme controller turns each placement into a scene
/// object, pushing it clear of the road by its mesh's footprint.
class SceneryLayout {
public:
    /// The least forward spacing of scenery rows: a theme asking for none would never finish.
    static constexpr float MIN_Z_DISTANCE = 2.0f;
    /// Rows run this far past the road's end, the large pieces this far beyond it.
    static constexpr float ROWS_PAST_END = 100.0f;
    static constexpr float LARGE_PIECES_PAST_END = 300.0f;
    /// The largest distance, height, spread or scale a theme may ask for, in world units: far
    /// beyond the fog, yet small enough that every position and scale stays a finite number.
    static constexpr float MAX_THEME_VALUE = 10000.0f;

    /// "#RRGGBB" (or "RRGGBB") into a colour; false and `out` untouched for anything else.
    static bool ParseColor(const std::string& text, engine::Color& out);

    /// The theme's placement numbers brought into [-MAX_THEME_VALUE, MAX_THEME_VALUE]; the
    /// names of the members that had to be changed are added to `clamped`.
    static ThemeData Bounded(const ThemeData& data, std::vector<std::string>& clamped);

    /// Every piece a level `levelLength` long gets, rows first. Deterministic per level (the
    /// same level always wears the same scenery), and it draws nothing from the runtime's
    /// shared random sequence. Empty when the theme has no kinds or no sideways distance or
    /// spread. O(levelLength / spacing) pieces.
    static std::vector<SceneryPlacement> Plan(const ThemeData& data, int level, float levelLength);
};

} // namespace game
