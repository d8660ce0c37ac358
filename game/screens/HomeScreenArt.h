#pragma once
// The home screen's and the HUD's look: colours and the icons drawn in code (upgrade arrow,
// stickman, coin stack, boss crown, hand pointer, the colour wheel's sector).

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace game {

/// Pictures are drawn once per runtime and shared by every screen of that runtime.
class HomeScreenArt {
public:
    static constexpr engine::Color UNIT_BUTTON = engine::Color::FromHex(0x3C8CE8);
    static constexpr engine::Color INCOME_BUTTON = engine::Color::FromHex(0x3CC84B);
    /// A button the player cannot pay: greyed, with the price in red.
    static constexpr engine::Color BUTTON_DISABLED = engine::Color::FromHex(0x7A8190);
    static constexpr engine::Color PRICE_SHORT = engine::Color::FromHex(0xFF4A4A);
    static constexpr engine::Color AD_FACE = engine::Color::FromHex(0xFFB21F);
    static constexpr engine::Color PANEL = engine::Color{0.05f, 0.08f, 0.16f, 0.72f};
    static constexpr engine::Color ARROW = engine::Color::FromHex(0x7CFF6B);
    static constexpr engine::Color NODE_CURRENT = engine::Color::FromHex(0xFF8A1F);
    static constexpr engine::Color NODE_NEXT = engine::Color::FromHex(0x9AA3B5);
    static constexpr engine::Color NODE_FINISHED = engine::Color::FromHex(0x3CC84B);
    static constexpr engine::Color BOSS = engine::Color::FromHex(0xD9363E);
    static constexpr engine::Color BAR_BACK = engine::Color::FromHex(0x0C1426);
    static constexpr engine::Color BAR_FILL = engine::Color::FromHex(0xFFC83D);
    static constexpr engine::Color HINT = engine::Color::White();

    /// An upward arrow (64 x 64, white: tint it).
    static engine::ui::Sprite Arrow();
    /// A standing stickman (64 x 64, white).
    static engine::ui::Sprite Stickman();
    /// Three stacked coins (64 x 64, gold).
    static engine::ui::Sprite CoinStack();
    /// A crown over a skull-like face (96 x 96, white: tint it).
    static engine::ui::Sprite Crown();
    /// A pointing hand, finger up (64 x 64, white).
    static engine::ui::Sprite Hand();
    /// A white disc (128 x 128) for round nodes and the wheel's sectors (radial fill).
    static engine::ui::Sprite Disc();
};

} // namespace game
