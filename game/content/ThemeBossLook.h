#pragma once
// What a theme's boss wears: the colours of its body and blade, carried by the root of its
// dress template ("Bosses/<name>"), whose children are the headgear.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

/// Plain data on the dress's root. The theme dresser spawns the dress onto the boss of a fight
/// level, recolours the boss's body and blade with these colours and keeps the headgear on the
/// boss's head; the component itself has no hooks.
class ThemeBossLook : public engine::Component {
public:
    engine::Color bodyColor = engine::Color::FromHex(0xC71A1F);
    engine::Color bladeColor = engine::Color::FromHex(0xD9E0F2);
    /// The headgear is built for a head whose top is at this height (boss-local units); the
    /// dresser scales it to the boss it dresses.
    static constexpr float HEAD_TOP = 5.0f;
};

} // namespace game
