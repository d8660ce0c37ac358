#pragma once
// Shortcuts that create tweens on the live runtime's tween manager (Runtime::Current()).

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;
class TweenManager;

/// How an Euler-angle rotation tween travels.
enum class RotateMode {
    Fast,          ///< shortest way to the end orientation (never more than 180 degrees)
    FastBeyond360, ///< interpolates the Euler angles, so (0, 720, 0) turns twice
};

/// Entry point of the tween service for game code:
///   engine::Tweens::DOMove(GetTransform(), {0, 0, 10}, 0.5f).SetEase(engine::Ease::Linear);
/// Every shortcut creates the tween and adds it to `TweenManager::Of(*Runtime::Current())`; with no live
/// runtime it logs an error and returns an empty handle (on which every call is a no-op). The
/// tween starts on the next tween phase and reads its start value then (after its delay).
///
/// Units: durations and delays in seconds (game time unless SetRealTime), positions in world
/// units (local units for the Local variants), angles in degrees, colours and alpha as 0..1
/// channels, fill amount 0..1. Transform tweens use the Transform as their kill-by-target key
/// (`Tweens::Kill(&transform)`) and end silently once its GameObject is destroyed. Getter /
/// setter tweens take the owning object as target where it matters, so that killing by that
/// object works and its destruction ends them; with no target, the caller keeps the captured
/// state alive.
class Tweens {
public:
    // --- Transform ------------------------------------------------------------------------
    static TweenHandle DOMove(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle DOLocalMove(Transform& t, const glm::vec3& end, float duration);
    /// Moves to `end` while hopping `numJumps` times, each arc `jumpPower` world units high
    /// above the straight path.
    static TweenHandle DOJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                              float duration);
    static TweenHandle DOLocalJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                                   float duration);
    /// World rotation to Euler angles `endDegrees`.
    static TweenHandle DORotate(Transform& t, const glm::vec3& endDegrees, float duration,
                                RotateMode mode = RotateMode::Fast);
    static TweenHandle DOLocalRotate(Transform& t, const glm::vec3& endDegrees, float duration,
                                     RotateMode mode = RotateMode::Fast);
    static TweenHandle DORotateQuaternion(Transform& t, const glm::quat& end, float duration);
    static TweenHandle DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);
    /// Local scale.
    static TweenHandle DOScale(Transform& t, const glm::vec3& end, float duration);
    static TweenHandle DOScale(Transform& t, float end, float duration);
    /// Punches: shake towards `punch` and back, `vibrato` oscillations per second of duration,
    /// `elasticity` 0..1 how far past the start each swing back goes. They end on the start value.
    /// Position and rotation are local; rotation punch is in degrees.
    static TweenHandle DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                       float elasticity = 1.0f);
    static TweenHandle DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f);
    static TweenHandle DOPunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                                       float elasticity = 1.0f);

    // --- Colours, alpha, fill (UI images, materials, sprites) -------------------------------
    static TweenHandle DOColor(const Object* target, std::function<Color()> getter,
                               std::function<void(const Color&)> setter, const Color& end, float duration);
    /// Tweens only the alpha channel of the colour the getter returns.
    static TweenHandle DOFade(const Object* target, std::function<Color()> getter,
                              std::function<void(const Color&)> setter, float endAlpha, float duration);
    /// Fill amount, kept in [0, 1].
    static TweenHandle DOFillAmount(const Object* target, std::function<float()> getter,
                                    std::function<void(const float&)> setter, float end, float duration);

    // --- Generic ------------------------------------------------------------------------------
    static TweenHandle To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                          float duration);
    static TweenHandle To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                          const glm::vec2& end, float duration);
    static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                          const glm::vec3& end, float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                          const Color& end, float duration);
    /// A float from `from` to `to`, handed to `onValue` every frame (no stored value needed).
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);
    /// Calls `callback` once after `delaySeconds`.
    static TweenHandle DelayedCall(float delaySeconds, std::function<void()> callback);
    /// An empty sequence, already running (it plays what is added to it this frame).
    static SequenceHandle Sequence();

    // --- Manager shortcuts ---------------------------------------------------------------------
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target);

    /// The live runtime's manager, or null (with a logged error) when there is none.
    static TweenManager* Manager();
};

} // namespace engine
