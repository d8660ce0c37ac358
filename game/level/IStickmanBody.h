#pragma once
// What the road's hazards and pads may do to one stickman body: kill it, drop it into a hole,
// make it hop. Implemented by the crowd's body component; track objects find it on the object
// of the collider that touched them.

namespace game {

class IStickmanBody {
public:
    virtual ~IStickmanBody() = default;
    /// Kills the body once; a second call in the same life does nothing. `isGrounded`: a death
    /// on the road (effect, punch) rather than a fall.
    virtual void SetStickmanDie(bool isGrounded) = 0;
    /// Drops the body off the road and removes it, unless it stands on the road or is jumping.
    virtual void Fall() = 0;
    /// A hop in place `force` units high lasting one second; a running hop starts over.
    virtual void Jump(float force) = 0;
    /// Dead, jumping, or with road within reach below: a fall would not start now.
    virtual bool CheckIfGrounded() const = 0;
    virtual bool GetDieStatus() const = 0;
    virtual bool GetIsJumping() const = 0;
};

} // namespace game
