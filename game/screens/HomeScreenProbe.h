#pragma once
// Tells whether the home screen is up and taking touches: the moment start-up timing ends.

namespace game {

/// Read after a frame of the current runtime. The home screen is interactive once a gameplay
/// scene runs with its overlay on the home screen state and no screen change blocks input (the
/// scenes manager's fade shield is down). Costs a walk over the world's objects: meant for
/// start-up measurements, not for every frame of play.
class HomeScreenProbe {
public:
    static bool IsInteractive();
};

} // namespace game
