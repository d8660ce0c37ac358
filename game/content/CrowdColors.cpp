/*
 * Turns a fixed table of named colours into toon materials, deriving the lit and shaded tones from
 * one main colour. Table order is the order of the result, and the crowd's shared body material is
 * its first entry, so blue must stay on top.
 */
#include "game/content/CrowdColors.h"

#include <string>

namespace game {

namespace {
struct Swatch {
    const char* name;
    uint32_t rgb;
};
// Saturated, clearly different hues: the crowd must read at a glance against the road and
// against the red enemies.
constexpr Swatch SWATCHES[] = {
    {"Blue", 0x2F7BFF},   {"Yellow", 0xFFD22E}, {"Green", 0x3DDC5A},   {"Purple", 0x9B4DFF},
    {"Orange", 0xFF8A1F}, {"Pink", 0xFF5FB4},   {"Cyan", 0x22D6E8},    {"Lime", 0xB6F23A},
    {"Teal", 0x169C8C},   {"Navy", 0x2440B8},   {"Magenta", 0xE63AE0}, {"White", 0xF2F2F2},
};
} // namespace

std::vector<std::shared_ptr<engine::Material>> CreateCrowdColorMaterials() {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const Swatch& s : SWATCHES) {
        auto m = std::make_shared<engine::Material>(std::string("Stickman_") + s.name);
        engine::Color main = engine::Color::FromHex(s.rgb);
        // The highlight goes 35% of the way to white and the shadow 45% to black: a channel of 0.2
        // becomes 0.48 and 0.11.
        m->SetColor(engine::ColorProperty::Main, main);
        m->SetColor(engine::ColorProperty::Highlight,
                    engine::Color::Lerp(main, engine::Color::White(), 0.35f));
        m->SetColor(engine::ColorProperty::Shadow, engine::Color::Lerp(main, engine::Color::Black(), 0.45f));
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace game
