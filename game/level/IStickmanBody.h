#pragma once
// What a level ending needs of one body of the player's crowd once it has taken the bodies over.

namespace game {

/// Implemented by the crowd's body component. Endings find bodies under the crowd's group object
/// through this interface, so they never depend on the crowd's own types.
class IStickmanBody {
public:
    virtual ~IStickmanBody() = default;
    /// Running animation and a kinematic body: the ending moves it from now on.
    virtual void MoveToStair() = 0;
    /// Stands still where it is (a stair or the chest platform).
    virtual void StopAtChest() = 0;
    virtual void SetStickmanRun(bool isRange) = 0;
    /// Kills the body unless it is dead already; its death reaches its brain exactly once.
    virtual void SetStickmanDie(bool isGrounded) = 0;
    /// Killed by the boss's weapon.
    virtual void AttackByBoss() = 0;
    virtual bool GetDieStatus() const = 0;
};

} // namespace game
