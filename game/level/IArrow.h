#pragma once
// What a shooter of the road needs of an arrow it takes from the pool.

namespace engine {
class GameObject;
}

namespace game {

/// Implemented by the arrow component of the arrow templates.
class IArrow {
public:
    virtual ~IArrow() = default;
    /// Flies at `target` (null: straight ahead) and kills the first living body on `layer` it meets.
    virtual void SetUpArrow(engine::GameObject* target, int layer) = 0;
};

} // namespace game
