#pragma once
// Poses the boss's giant stickman every frame from key poses, the crowd's way of posing limbs
// (StickmanPose), on a rig of limb objects: one figure on screen, so it is posed live rather
// than baked into flip-book frames, and his sword rides in his hand.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/crowd/StickmanMeshes.h"
#include "game/enemies/IBossAnimator.h"

namespace engine {
class GameObject;
}

namespace game {

/// One of the boss's clips. A looping clip's keys are a closed cycle over [0, 1) lasting
/// `seconds`; a one-shot clip plays from its first key to its last in `seconds` and holds it.
/// The boss holds no bow: his keys keep the sword's tilt in his hand in `bowPitch` (degrees
/// from continuing the forearm, turned towards the knuckles' side).
struct BossClip {
    std::vector<StickmanKey> keys;
    float seconds = 1.0f;
    bool loops = true;
    /// Seconds of cross-fade from the pose on screen into this clip.
    float blendSeconds = 0.15f;
    /// Attack only, fractions of the cycle: the blade starts down, lands, is safe again.
    float swingStart = -1.0f;
    float swingImpact = -1.0f;
    float swingEnd = -1.0f;
};

/// The figure's proportions, in the figure's own units (it stands 1 tall; the model is scaled).
struct BossProportions {
    float headRadius = 0.11f;
    float headAboveNeck = 0.125f;
    float torsoLength = 0.3f;
    float torsoRadius = 0.07f;
    float shoulderHalfWidth = 0.085f;
    float shoulderDrop = 0.035f;
    float hipHalfWidth = 0.05f;
    float upperArm = 0.18f;
    float forearm = 0.17f;
    float armRadius = 0.038f;
    float thigh = 0.23f;
    float shin = 0.23f;
    float legRadius = 0.042f;
};

/// The limb objects the animator moves: each segment's object sits at its middle with its +y
/// along the segment; the weapon hangs from the right forearm at the hand.
struct BossRig {
    engine::Ref<engine::GameObject> head, torso;
    std::array<engine::Ref<engine::GameObject>, 2> upperArm, forearm, thigh, shin; ///< [0] left, [1] right
    engine::Ref<engine::GameObject> weapon;
};

/// On the boss's figure (the object under which the rig hangs). Play switches clips with a
/// tweened cross-fade (the runtime's TweenManager); LateUpdate advances the clip by scaled game
/// time, calls the attack's swing hooks as the cycle passes them, and poses the rig.
class BossAnimator : public engine::Component, public IBossAnimator {
public:
    // --- Template values ----------------------------------------------------------------
    std::array<BossClip, BOSS_STATE_COUNT> _clips;
    BossRig _rig;
    BossProportions _proportions;

    void Start() override;
    void LateUpdate() override;

    void Play(BossState state) override;
    BossState CurrentState() const override { return _state; }
    float StateSeconds() const override { return _time; }

    /// The pose on screen (after the cross-fade).
    const StickmanPose& Pose() const { return _pose; }
    /// Strokes completed (the attack passed its swing's end) since the figure was built.
    int SwingsCompleted() const { return _swings; }

private:
    void Begin(BossState state);
    StickmanPose SampleClip() const;
    void Apply(const StickmanPose& pose);

    BossState _state = BossState::Idle;
    float _time = 0.0f;
    bool _queued = false;
    BossState _queuedState = BossState::Idle;
    /// The looping state a Hit hands back to.
    BossState _resume = BossState::Idle;
    StickmanPose _from;
    StickmanPose _pose;
    float _blend = 1.0f;
    engine::TweenHandle _blendTween;
    int _swings = 0;
    /// A stickman reached him during a stroke: he flinches when it ends.
    bool _hitWaiting = false;
    /// Cleared by a flinch until the next stroke has ended.
    bool _flinchAllowed = true;
};

} // namespace game
