#pragma once
// Where the result screens put the coins they pay.

namespace game {

/// Coins go through the gameplay scene's player data, so its listeners (counters, shops) see
/// them; with no gameplay scene loaded they go straight onto the live inventory record, so a
/// reward is never dropped. Either way the record holds them until the next save.
class ResultCoins {
public:
    static void Add(float coins);
    /// The coins the player holds now.
    static float Current();
};

} // namespace game
