#pragma once
// What the road's hazards, pads and the level endings may do to one stickman body of the
// player's crowd. Implemented by the crowd's body component; track objects find it on the
// object of the collider that touched them, endings under the crowd's group object.

namespace game {

class IStickmanBody {
public:
    virtual ~IStickmanBody() = default;
    /// Kills the body once; a second call in the same life does nothing, and its death reaches
    /// its brain exactly once. `isGrounded`: a death on the road (effect, punch) rather than a fall.
    virtual void SetStickmanDie(bool isGrounded) = 0;
    /// Drops the body off the road and removes it, unless it stands on the road or is jumping.
    virtual void Fall() = 0;
    /// A hop in place `force` units high lasting one second; a running hop starts over.
    virtual void Jump(float force) = 0;
    /// Dead, jumping, or with road within reach below: a fall would not start now.
    virtual bool CheckIfGrounded() const = 0;
    virtual bool GetDieStatus() const = 0;
    virtual bool GetIsJumping() const = 0;

    // The endings, once they have taken the bodies over.
    /// Running animation and a kinematic body: the ending moves it from now on.
    virtual void MoveToStair() = 0;
    /// Stands still where it is (a stair or the chest platform).
    virtual void StopAtChest() = 0;
    virtual void SetStickmanRun(bool isRange) = 0;
    /// Killed by the boss's weapon.
    virtual void AttackByBoss() = 0;
};

} // namespace game
