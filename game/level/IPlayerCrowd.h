#pragma once
// What the play session needs to know of the player's crowd.

namespace game {

/// Implemented by the crowd's brain. The session reads the crowd's size when it reaches the
/// ending and its forward position for the progress bar.
class IPlayerCrowd {
public:
    virtual ~IPlayerCrowd() = default;
    /// The logical number of stickmen.
    virtual int GetNumberOfStickman() const = 0;
    /// World z of the crowd's root along the road.
    virtual float GetForwardPosition() const = 0;
};

} // namespace game
