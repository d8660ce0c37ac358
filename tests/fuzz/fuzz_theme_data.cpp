// Any bytes as a theme file, read the way the theme controller reads one: JSON text, the
// record (tolerantly), its colours, then the scenery layout over roads of a few lengths. The
// layout must end, stay within a count the road's length allows, and put every piece at a
// finite place and scale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "game/content/SceneryLayout.h"
#include "game/content/ThemeData.h"

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    game::ThemeData theme;
    if (!engine::ReadJsonText(std::string_view(reinterpret_cast<const char*>(data), size), theme, "theme"))
        return 0;
    engine::Color color;
    for (const std::string* text : {&theme._roadColor, &theme._themeMainColor, &theme._themeSubColor,
                                    &theme._objectDarkColor, &theme._objectLightColor})
        game::SceneryLayout::ParseColor(*text, color);
    std::vector<std::string> clamped;
    const game::ThemeData bounded = game::SceneryLayout::Bounded(theme, clamped);
    for (float length : {0.0f, 180.0f, 4000.0f}) {
        for (int level : {1, 7, -3}) {
            const auto pieces = game::SceneryLayout::Plan(bounded, level, length);
            const float rows =
                (length + game::SceneryLayout::ROWS_PAST_END) / game::SceneryLayout::MIN_Z_DISTANCE;
            const float large =
                game::SceneryLayout::LARGE_PIECES_PAST_END / game::SceneryLayout::MIN_Z_DISTANCE;
            if (static_cast<float>(pieces.size()) > 2.0f * (rows + 1.0f) + 4.0f * (large + 1.0f))
                __builtin_trap();
            for (const auto& piece : pieces)
                if (!Finite(piece.position) || !Finite(piece.scale) || !std::isfinite(piece.yawDegrees))
                    __builtin_trap();
        }
    }
    return 0;
}
