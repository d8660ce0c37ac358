/*
 * Builds ready-made tweens for transforms, colours and plain values, and starts them. A factory
 * pairs a getter and a setter with an end value, wraps them in a ValueTween and registers it with
 * the current runtime's manager; jumps and punches also pass a shape function that replaces the
 * straight path from start to end. Transform tweens are keyed by the Transform and anchored to its
 * GameObject, while colour, fade and fill tweens take their target from the caller. Without a live
 * runtime the factories return an empty handle, on which chained options do nothing, and the kill
 * and complete calls return 0.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// When there is no manager, the error is already logged and the tween is released on return.
template <class T>
TweenHandle Register(std::shared_ptr<ValueTween<T>> tween) {
    TweenManager* manager = Tweens::Manager();
    if (manager == nullptr)
        return {};
    return manager->Add(std::move(tween));
}

/// A transform tween: keyed by the Transform, alive while its GameObject is.
template <class T>
TweenHandle TransformTween(Transform& t, std::function<T()> getter, std::function<void(const T&)> setter,
                           const T& end, float duration, typename ValueTween<T>::Shape shape = {}) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration,
                                                 std::move(shape));
    // The cast forces the key-only overload. Kills compare addresses, so the key must be the
    // address of the Transform itself.
    tween->SetTarget(static_cast<const void*>(&t));
    // The getter and setter hold a raw Transform pointer. This anchor lets the manager drop the
    // tween before either is called on a destroyed object.
    tween->SetLifetimeAnchor(&t.Owner());
    return Register(std::move(tween));
}

/// Offset of a punch at normalised time `t`, as a multiple of the punch vector: swings to 1,
/// back past the start by `elasticity`, and so on with a linearly shrinking size, ending at 0.
float PunchFactor(float t, int vibrato, float elasticity, float duration, Ease ease) {
    // The count follows the duration, so vibrato acts as swings per second: 10 over 0.5 s gives 5
    // segments. At least two are needed, one to swing out and one to return.
    int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // With 5 segments and elasticity 0.5 the keys are 1, -0.4, 0.6, -0.2 and 0. Even segments end
    // on the punch side and odd ones beyond the start; elasticity 0 makes the odd ones stop at the
    // start.
    auto key = [&](int i) -> float { // value at the end of segment i
        if (i < 0)
            return 0.0f;
        if (i == 0)
            return 1.0f;
        if (i >= segments - 1)
            return 0.0f;
        float strength = static_cast<float>(segments - i) / static_cast<float>(segments);
        return (i % 2 == 1) ? -strength * elasticity : strength;
    };
    t = std::clamp(t, 0.0f, 1.0f);
    float scaled = t * static_cast<float>(segments);
    // At t = 1 the product equals the segment count, so the minimum keeps the last segment with
    // local = 1. With the keys above, t = 0.3 gives scaled 1.5, hence segment 1 at its middle, and
    // a linear ease yields 1 - 1.4 * 0.5 = 0.3.
    int i = std::min(segments - 1, static_cast<int>(scaled));
    float local = scaled - static_cast<float>(i);
    float a = key(i - 1);
    float b = key(i);
    // The ease is applied within each segment and not over the whole punch, so every swing speeds
    // up and slows down by itself.
    return a + (b - a) * EaseValue(ease, local);
}

// The tween's end value arrives here as the punch vector, not as a place to reach. As the factor
// ends at 0, the value comes back to start.
glm::vec3 PunchShape(const glm::vec3& start, const glm::vec3& punch, float t, Ease ease, int vibrato,
                     float elasticity, float duration) {
    return start + punch * PunchFactor(t, vibrato, elasticity, duration, ease);
}

// Moves along the straight line from start to end and adds hops on y. The hops are spaced by eased
// progress, so the ease bends their timing together with the travel.
typename ValueTween<glm::vec3>::Shape JumpShape(float jumpPower, int numJumps) {
    int jumps = std::max(1, numJumps);
    return [jumpPower, jumps](const glm::vec3& start, const glm::vec3& end, float t, Ease ease) {
        float e = EaseValue(ease, t);
        glm::vec3 p = tweenmath::Lerp(start, end, e);
        float s = e * static_cast<float>(jumps);
        float f = s - std::floor(s);
        // Keeps overshooting eases from starting an extra hop: with one jump, e = 1.1 would give f
        // = 0.1 and lift the value after it has landed.
        if (e >= 1.0f || e <= 0.0f)
            f = 0.0f;
        // A parabola that is 0 at both ends of a hop and reaches jumpPower at f = 0.5. With two
        // jumps, e = 0.25 is the top of the first hop and e = 0.5 the touchdown between them.
        p.y += jumpPower * 4.0f * f * (1.0f - f);
        return p;
    };
}

// The lambda carries the punch settings, because a shape is passed just the start, end, time and
// ease. Duration is among them since it sets the number of segments.
TweenHandle PunchTween(Transform& t, std::function<glm::vec3()> getter,
                       std::function<void(const glm::vec3&)> setter, const glm::vec3& punch, float duration,
                       int vibrato, float elasticity) {
    auto shape = [vibrato, elasticity, duration](const glm::vec3& start, const glm::vec3& p, float u,
                                                 Ease ease) {
        return PunchShape(start, p, u, ease, vibrato, elasticity, duration);
    };
    return TransformTween<glm::vec3>(t, std::move(getter), std::move(setter), punch, duration, shape);
}

TweenHandle RotateTween(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode,
                        bool local) {
    Transform* tr = &t;
    // Euler angles are tweened as plain numbers here, so going from 0 to 720 degrees really turns
    // twice.
    if (mode == RotateMode::FastBeyond360) {
        if (local)
            return TransformTween<glm::vec3>(
                t, [tr] { return tr->LocalEulerAngles(); },
                [tr](const glm::vec3& v) { tr->SetLocalEulerAngles(v); }, endDegrees, duration);
        return TransformTween<glm::vec3>(
            t, [tr] { return tr->EulerAngles(); }, [tr](const glm::vec3& v) { tr->SetEulerAngles(v); },
            endDegrees, duration);
    }
    // A quaternion stores an orientation and not a number of turns, so an end of 360 degrees about
    // one axis is the same as 0. glm expects the Euler angles in radians.
    glm::quat end(glm::radians(endDegrees));
    if (local)
        return TransformTween<glm::quat>(
            t, [tr] { return tr->LocalRotation(); }, [tr](const glm::quat& q) { tr->SetLocalRotation(q); },
            end, duration);
    return TransformTween<glm::quat>(
        t, [tr] { return tr->Rotation(); }, [tr](const glm::quat& q) { tr->SetRotation(q); }, end, duration);
}

// Sets no target; callers that have one chain SetTarget on the result. The check comes first
// because calling an empty std::function throws, which would otherwise surface only once the tween
// runs.
template <class T>
TweenHandle Generic(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                    float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::To: a getter and a setter are needed");
        return {};
    }
    return Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

} // namespace

// Returns null when no runtime is current, so callers must test the result before using it.
TweenManager* Tweens::Manager() {
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) {
        Log::Error("Tweens: no live runtime; the tween was not created");
        return nullptr;
    }
    return &TweenManager::Of(*rt);
}

TweenHandle Tweens::DOMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    return TransformTween<glm::vec3>(
        t, [tr] { return tr->Position(); }, [tr](const glm::vec3& p) { tr->SetPosition(p); }, end, duration);
}

TweenHandle Tweens::DOLocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    return TransformTween<glm::vec3>(
        t, [tr] { return tr->LocalPosition(); }, [tr](const glm::vec3& p) { tr->SetLocalPosition(p); }, end,
        duration);
}

TweenHandle Tweens::DOJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                           float duration) {
    Transform* tr = &t;
    return TransformTween<glm::vec3>(
        t, [tr] { return tr->Position(); }, [tr](const glm::vec3& p) { tr->SetPosition(p); }, end, duration,
        JumpShape(jumpPower, numJumps));
}

// The hop is added to the local y, so it rises along the parent's y axis and not necessarily the
// world's.
TweenHandle Tweens::DOLocalJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps,
                                float duration) {
    Transform* tr = &t;
    return TransformTween<glm::vec3>(
        t, [tr] { return tr->LocalPosition(); }, [tr](const glm::vec3& p) { tr->SetLocalPosition(p); }, end,
        duration, JumpShape(jumpPower, numJumps));
}

TweenHandle Tweens::DORotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
    return RotateTween(t, endDegrees, duration, mode, false);
}

TweenHandle Tweens::DOLocalRotate(Transform& t, const glm::vec3& endDegrees, float duration,
                                  RotateMode mode) {
    return RotateTween(t, endDegrees, duration, mode, true);
}

TweenHandle Tweens::DORotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    Transform* tr = &t;
    return TransformTween<glm::quat>(
        t, [tr] { return tr->Rotation(); }, [tr](const glm::quat& q) { tr->SetRotation(q); }, end, duration);
}

TweenHandle Tweens::DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    Transform* tr = &t;
    return TransformTween<glm::quat>(
        t, [tr] { return tr->LocalRotation(); }, [tr](const glm::quat& q) { tr->SetLocalRotation(q); }, end,
        duration);
}

TweenHandle Tweens::DOScale(Transform& t, const glm::vec3& end, float duration) {
    Transform* tr = &t;
    return TransformTween<glm::vec3>(
        t, [tr] { return tr->LocalScale(); }, [tr](const glm::vec3& s) { tr->SetLocalScale(s); }, end,
        duration);
}

// Uniform scale: an end of 1.5 becomes (1.5, 1.5, 1.5).
TweenHandle Tweens::DOScale(Transform& t, float end, float duration) {
    return DOScale(t, glm::vec3(end), duration);
}

// Works on the local position, so the punch vector is read in the parent's space.
TweenHandle Tweens::DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
    Transform* tr = &t;
    return PunchTween(
        t, [tr] { return tr->LocalPosition(); }, [tr](const glm::vec3& p) { tr->SetLocalPosition(p); }, punch,
        duration, vibrato, elasticity);
}

// The punch is added to the scale, not multiplied: a scale of 1 with a punch of 0.2 first peaks at
// 1.2.
TweenHandle Tweens::DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    Transform* tr = &t;
    return PunchTween(
        t, [tr] { return tr->LocalScale(); }, [tr](const glm::vec3& s) { tr->SetLocalScale(s); }, punch,
        duration, vibrato, elasticity);
}

TweenHandle Tweens::DOPunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
    // The tweened value is the Euler offset in degrees; the rotation read at start is its base.
    Transform* tr = &t;
    // Shared by both lambdas, so that the setter sees the rotation the getter stored; capturing it
    // by value would give each its own copy. The getter must run before the setter, or the base is
    // still the identity.
    auto base = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    return PunchTween(
        t,
        [tr, base] {
            *base = tr->LocalRotation();
            // A zero start makes the punch formula yield the bare offset.
            return glm::vec3(0.0f);
        },
        [tr, base](const glm::vec3& offset) {
            // Multiplying on the right turns about the object's own axes as they stood at the
            // start. The offset ends at zero, which leaves the base rotation.
            tr->SetLocalRotation(*base * glm::quat(glm::radians(offset)));
        },
        punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::DOColor(const Object* target, std::function<Color()> getter,
                            std::function<void(const Color&)> setter, const Color& end, float duration) {
    // The target can be set after registration because the manager reads the key afresh at each
    // search.
    return Generic<Color>(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

TweenHandle Tweens::DOFade(const Object* target, std::function<Color()> getter,
                           std::function<void(const Color&)> setter, float endAlpha, float duration) {
    // Checked before wrapping: the lambdas below are never empty, so the check in Generic would
    // not notice a missing function.
    if (!getter || !setter) {
        Log::Error("Tweens::DOFade: a getter and a setter are needed");
        return {};
    }
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](const float& a) {
        // The colour is read again at each step and only alpha is replaced, so red, green and blue
        // may be changed by other code during the fade.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return Generic<float>(get, set, endAlpha, duration).SetTarget(target);
}

TweenHandle Tweens::DOFillAmount(const Object* target, std::function<float()> getter,
                                 std::function<void(const float&)> setter, float end, float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::DOFillAmount: a getter and a setter are needed");
        return {};
    }
    // Clamping in the setter holds overshooting eases in range: a computed 1.1 is passed on as 1.
    // The end value is clamped as well, so an end of 1.4 plays towards 1.
    auto set = [setter](const float& v) { setter(std::clamp(v, 0.0f, 1.0f)); };
    return Generic<float>(std::move(getter), set, std::clamp(end, 0.0f, 1.0f), duration).SetTarget(target);
}

// The To overloads set no target, so kills by target miss these tweens until the caller chains
// SetTarget. An Object target also ties the tween to that object's life, which matters when the
// lambdas capture it.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                       float duration) {
    return Generic<float>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                       const glm::vec2& end, float duration) {
    return Generic<glm::vec2>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       const glm::vec3& end, float duration) {
    return Generic<glm::vec3>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter,
                       const Color& end, float duration) {
    return Generic<Color>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) {
        Log::Error("Tweens::Float: a value callback is needed");
        return {};
    }
    // The start is fixed, so the getter needs no stored value.
    return Generic<float>([from] { return from; }, [onValue](const float& v) { onValue(v); }, to, duration);
}

// The sequence holds nothing but the callback, so the whole wait comes from the delay. Calling
// Kill() on the returned handle during the wait cancels the call.
TweenHandle Tweens::DelayedCall(float delaySeconds, std::function<void()> callback) {
    SequenceHandle s = Sequence();
    s.AppendCallback(std::move(callback));
    return s.SetDelay(delaySeconds);
}

SequenceHandle Tweens::Sequence() {
    TweenManager* manager = Manager();
    if (manager == nullptr)
        return {};
    // The qualified name is needed because inside this method Sequence means the method itself.
    auto sequence = std::make_shared<engine::Sequence>();
    // The sequence is registered while still empty. Its first advance comes with a later manager
    // update, which leaves the caller time to append steps.
    manager->Add(sequence);
    return SequenceHandle(std::move(sequence));
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill(target, complete) : 0;
}

// Transform tweens are found by the Transform's address. Their GameObject is just a lifetime
// anchor, so passing its address does not match them.
int Tweens::Kill(const void* target, bool complete) {
    TweenManager* m = Manager();
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillAll(complete) : 0;
}

int Tweens::Complete(const void* target) {
    TweenManager* m = Manager();
    return m ? m->Complete(target) : 0;
}

} // namespace engine
