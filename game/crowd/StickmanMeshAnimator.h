#pragma once
// Animates a stickman body cheaply by swapping whole pre-baked meshes shared by every body,
// and shows the bow's matching frames for the archer animations.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/crowd/StickmanAnimationLibrary.h"

namespace engine {
class FlipBook;
class GameObject;
} // namespace engine

namespace game {

/// Sits on the body's model object next to its MeshRenderer and engine FlipBook, which does the
/// per-frame swap (at most one per rendered frame); a speed of 1 shows a new frame every
/// FRAME_STEP_SECONDS. The frames come from the runtime's StickmanAnimationLibrary. The bow is a child object
/// with its own renderer and flip-book, kept on the same frame index as the body.
class StickmanMeshAnimator : public engine::Component {
public:
    std::vector<MeshAnimation> _animations;
    std::vector<MeshAnimation> _bowAnimations;
    /// The bow's object (a part of this body, so it follows the body through the pool);
    /// shown only for bow animations.
    engine::LifelongRef<engine::GameObject> _bowMesh;

    void Awake() override;

    /// Switches to `name` from frame `startIndex`. The body takes the frames and speed of the
    /// last animation of that name (none: it keeps the current ones), the bow the first.
    void SetAnimation(AnimationList name, int startIndex);
    AnimationList GetCurrentState() const { return _currentState; }
    float GetCurrentSpeed() const { return _currentSpeed; }
    bool IsBowShown() const;

private:
    engine::FlipBook* BodyBook();
    engine::FlipBook* BowBook();

    AnimationList _currentState = AnimationList::Running;
    float _currentSpeed = 1.0f;
    // Parts of this body: they go back to the pool and come out with it.
    engine::LifelongRef<engine::FlipBook> _bodyBook;
    engine::LifelongRef<engine::FlipBook> _bowBook;
};

} // namespace game
