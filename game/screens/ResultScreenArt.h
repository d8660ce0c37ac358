#pragma once
// The look shared by the result screens: their colours and the pictures drawn in code (coin,
// disc, glow), until authored art replaces them.

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace game {

/// Pictures are built once per runtime and shared by every screen of that runtime.
class ResultScreenArt {
public:
    static constexpr engine::Color COIN = engine::Color::FromHex(0xFFC83D);
    static constexpr engine::Color COIN_LIGHT = engine::Color::FromHex(0xFFF1A8);
    static constexpr engine::Color PANEL = engine::Color::FromHex(0x1B2A4A);
    static constexpr engine::Color PANEL_EDGE = engine::Color::FromHex(0x0C1426);
    static constexpr engine::Color WIN_RIBBON = engine::Color::FromHex(0xFF8A1F);
    static constexpr engine::Color LOSE_RIBBON = engine::Color::FromHex(0xD9363E);
    static constexpr engine::Color GO_BUTTON = engine::Color::FromHex(0x3CC84B);
    static constexpr engine::Color CLAIM_BUTTON = engine::Color::FromHex(0xFF8A1F);
    static constexpr engine::Color TEXT = engine::Color::White();
    static constexpr engine::Color TEXT_GOLD = engine::Color::FromHex(0xFFD75E);
    /// Tints of the drawn character silhouette: the unlocked part, and the still locked
    /// shape behind it.
    static constexpr engine::Color SILHOUETTE_FRONT = engine::Color::FromHex(0x7FD8FF);
    static constexpr engine::Color SILHOUETTE_BACK = engine::Color{0.03f, 0.05f, 0.1f, 0.85f};
    /// The lose screen's character.
    static constexpr engine::Color SILHOUETTE_LOSE = engine::Color::FromHex(0x9AA3B5);

    /// A gold coin with a darker rim, a light spot and a soft edge (64 x 64).
    static engine::ui::Sprite Coin();
    /// A white disc with an anti-aliased edge (128 x 128), for round panels and pie sectors.
    static engine::ui::Sprite Disc();
    /// A white radial glow fading to nothing at its edge (128 x 128).
    static engine::ui::Sprite Glow();
    /// Twelve soft light rays around the centre (256 x 256), turned slowly behind a prize.
    static engine::ui::Sprite Rays();
};

} // namespace game
