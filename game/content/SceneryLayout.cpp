/*
 * Turns a theme's numbers into a list of scenery placements without touching a scene. Plan first
 * lays rows on both sides of the road, then groups of four large pieces beyond its end, with every
 * random value coming from one generator seeded by the level. The sequence of draws is therefore
 * part of the result: adding, removing or reordering one changes the pieces after it. ParseColor
 * and Bounded are independent helpers for checking what a theme holds.
 */
#include "game/content/SceneryLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Random.h"

namespace game {

bool SceneryLayout::ParseColor(const std::string& text, engine::Color& out) {
    std::string_view hex = text;
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    // Exactly six digits keep the value within 24 bits, so the sum below cannot overflow.
    if (hex.size() != 6)
        return false;
    uint32_t value = 0;
    for (char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Written only once every digit has passed, which leaves the caller's colour intact on
    // failure.
    out = engine::Color::FromHex(value);
    return true;
}

ThemeData SceneryLayout::Bounded(const ThemeData& data, std::vector<std::string>& clamped) {
    ThemeData out = data;
    auto bound = [&clamped](const char* name, float& value) {
        // A value of 25000 becomes 10000 and its name is reported; one already in range is left
        // alone and not reported. Names are appended, so earlier entries in the list stay.
        const float limited = std::clamp(value, -MAX_THEME_VALUE, MAX_THEME_VALUE);
        if (limited != value) {
            value = limited;
            clamped.emplace_back(name);
        }
    };
    bound("_xOffsetDistance", out._xOffsetDistance);
    bound("_xOffsetRandomDistance", out._xOffsetRandomDistance);
    bound("_yStartPos", out._yStartPos);
    bound("_yRandomPos", out._yRandomPos);
    bound("_zDistance", out._zDistance);
    bound("_zRandomDistance", out._zRandomDistance);
    bound("_randomScaleX", out._randomScaleX);
    bound("_randomScaleY", out._randomScaleY);
    return out;
}

std::vector<SceneryPlacement> SceneryLayout::Plan(const ThemeData& d, int level, float levelLength) {
    std::vector<SceneryPlacement> out;
    if (d._themeObjects.empty() || d._xOffsetDistance == 0.0f || d._xOffsetRandomDistance == 0.0f)
        return out;
    engine::Random random(static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ull + 0x5EEDull);
    auto r = [&random] { return random.Range(-1.0f, 1.0f); };
    auto pick = [&]() -> const std::string& {
        return d
            ._themeObjects[static_cast<size_t>(random.Range(0, static_cast<int>(d._themeObjects.size())))];
    };
    const float L = std::max(levelLength, 0.0f);
    // Also catches zero and negative spacing, with which the row loop would not advance.
    const float zStep = std::max(d._zDistance, MIN_Z_DISTANCE);

    // Rows on both sides, from the road's start to a little past its end, a little wider there.
    // The distance is counted in steps rather than summed, so a long road cannot stall it where
    // adding one step no longer changes a float.
    for (long long step = 0;; ++step) {
        const float distance = static_cast<float>(step) * zStep;
        // Written as a negated comparison so that a distance that is not a number ends the loop
        // too.
        if (!(distance < L + ROWS_PAST_END))
            break;
        for (float side : {-0.5f, 0.5f}) {
            float x = side * d._xOffsetDistance + r() * d._xOffsetRandomDistance;
            if (distance >= L)
                x *= 1.2f;
            const float y = d._yStartPos + r() * d._yRandomPos;
            const float z = distance + r() * d._zRandomDistance;
            // One draw serves both x and z, so a piece keeps its proportions seen from above while
            // its height varies separately.
            const float r1 = r();
            const float r2 = r();
            const glm::vec3 scale(r1 * d._randomScaleX + 1.0f, r2 * d._randomScaleY + 1.0f,
                                  r1 * d._randomScaleX + 1.0f);
            const float yaw = static_cast<float>(random.Range(-40, 40));
            // Keep the row on its own side: a wide spread must not put a tree on the road.
            x = side * std::abs(x);
            out.push_back({pick(), {x, y, z}, scale, yaw});
        }
    }

    // Large pieces across the view beyond the road's end.
    const float firstLarge = std::ceil((L + ROWS_PAST_END) / zStep) * zStep;
    // With L = 95 and a spacing of 10, side rows end at 190 and large ones run from 200 to 380, 20
    // apart. A spacing so wide that the first row falls beyond L + 300 gives no large pieces.
    for (long long step = 0;; ++step) {
        const float distance = firstLarge + static_cast<float>(step) * zStep * 2.0f;
        if (!(distance >= L && distance <= L + LARGE_PIECES_PAST_END))
            break;
        for (int i = 0; i < 4; ++i) {
            // Spreads four columns evenly about the centre: an offset of 20 puts them at -90, -30,
            // 30 and 90 before the random shift.
            const float x = (static_cast<float>(i) - 1.5f) * d._xOffsetDistance * 3.0f +
                            r() * d._xOffsetRandomDistance * 2.0f;
            const float y = d._yStartPos + r() * d._yRandomPos * 5.0f;
            const float z = distance + r() * d._zRandomDistance * 2.0f;
            const float r1 = r();
            const float r2 = r();
            const glm::vec3 scale(r1 * d._randomScaleX * 3.0f + 4.0f, r2 * d._randomScaleY * 3.0f + 4.0f,
                                  r1 * d._randomScaleX * 3.0f + 4.0f);
            const float yaw = static_cast<float>(random.Range(-40, 40));
            out.push_back({pick(), {x, y, z}, scale, yaw});
        }
    }
    return out;
}

} // namespace game
