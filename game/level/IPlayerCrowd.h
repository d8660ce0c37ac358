#pragma once
// What the level and the things on its road need to know of, and do to, the player's crowd.

#include <functional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace game {

/// Implemented by the crowd's brain. The session reads the crowd's size when it reaches the
/// ending and its forward position for the progress bar; gates read the size, grow or shrink
/// the crowd and keep it busy for a moment so the other gate of a pair does not act too; ranger
/// pads and their boxes arm, slow and release it.
class IPlayerCrowd {
public:
    virtual ~IPlayerCrowd() = default;
    /// The logical number of stickmen.
    virtual int GetNumberOfStickman() const = 0;
    /// World z of the crowd's root along the road.
    virtual float GetForwardPosition() const = 0;
    /// Adds `addingNumber` (may be negative) to the count; at zero or below the crowd dies.
    /// With `isChangingVisual` missing bodies are spawned (extra ones leave by dying).
    virtual void UpdateStickmanNumber(int addingNumber, bool isChangingVisual) = 0;
    /// Gates ignore the crowd for a short while from now on.
    virtual void SetCharacterBusy() = 0;
    virtual bool GetIsBusyStatus() const = 0;
    /// Ranger pads: the crowd turns into archers firing volleys straight ahead while it runs.
    virtual void SetStickmanToRange() = 0;
    /// Back to fighters with the normal speed and scale.
    virtual void SetStickmanToNormal() = 0;
    /// The crowd ran into a standing box: it crawls at speed 5 and stops shooting.
    virtual void SlowDownGroupWhenHitBox() = 0;
    /// The box broke: full running speed again.
    virtual void ReleaseGroupAfterBreakBox() = 0;
    /// The crowd's root object, which a scale gate shrinks (the next start of the run restores
    /// it).
    virtual engine::GameObject* GetCrowdRoot() = 0;

    /// The object the crowd's bodies live under (each carries an IStickmanBody); endings take
    /// them over from there. Null when the crowd has no bodies of its own.
    virtual engine::GameObject* GetStickmanGroup() const { return nullptr; }

    // --- Fights -------------------------------------------------------------------------
    /// The centre of the crowd's living bodies: a ranged group rushes once it comes this close,
    /// and a melee body aims here only when the crowd has no bodies under its group object
    /// (otherwise it runs at the body nearest to it).
    virtual glm::vec3 GetAttackPosition() const { return {0.0f, 0.0f, GetForwardPosition()}; }
    /// The crowd fights the enemy group whose root is `enemy`: it slows, stops steering and
    /// pushes its bodies at the enemy's position until EnemyGroupDied names the same object.
    virtual void AttackEnemyGroup(engine::GameObject& /*enemy*/) {}
    /// The enemy group on `enemy` is wiped out: the crowd runs on.
    virtual void EnemyGroupDied(engine::GameObject& /*enemy*/) {}
    /// `listener` runs once, when the crowd is wiped out.
    virtual void AddGroupDieListener(std::function<void()> /*listener*/) {}
};

} // namespace game
