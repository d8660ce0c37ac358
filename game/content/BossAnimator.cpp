#include "game/content/BossAnimator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace game {

namespace {

float Rad(float degrees) {
    return glm::radians(degrees);
}

// A segment's direction in its limb's frame, as the crowd's figures read their limbs: hanging
// down, swung forward and spread out to `side` (+1 right, -1 left).
glm::vec3 LimbDirection(float swing, float spread, float side) {
    const float s = Rad(swing), p = Rad(spread);
    return {side * std::sin(p), -std::cos(p) * std::cos(s), std::cos(p) * std::sin(s)};
}

// The segment's turn: +y along `direction`, +x as close to `side` (the body's right) as it can
// be, so a sword held in the hand keeps its edge in the swing.
glm::quat SegmentFrame(const glm::vec3& direction, const glm::vec3& side) {
    const glm::vec3 y = glm::normalize(direction);
    glm::vec3 x = side - glm::dot(side, y) * y;
    if (glm::length(x) < 1e-4f)
        x = glm::cross(y, glm::vec3(0.0f, 0.0f, 1.0f));
    x = glm::normalize(x);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

StickmanLimb Mix(const StickmanLimb& a, const StickmanLimb& b, float t) {
    return {Mix(a.swing, b.swing, t), Mix(a.spread, b.spread, t), Mix(a.lowerSwing, b.lowerSwing, t),
            Mix(a.lowerSpread, b.lowerSpread, t)};
}

StickmanPose Mix(const StickmanPose& a, const StickmanPose& b, float t) {
    StickmanPose p = b;
    p.lift = Mix(a.lift, b.lift, t);
    p.lean = Mix(a.lean, b.lean, t);
    p.twist = Mix(a.twist, b.twist, t);
    p.sideLean = Mix(a.sideLean, b.sideLean, t);
    p.headNod = Mix(a.headNod, b.headNod, t);
    p.bowPitch = Mix(a.bowPitch, b.bowPitch, t);
    p.bowYaw = Mix(a.bowYaw, b.bowYaw, t);
    p.leftArm = Mix(a.leftArm, b.leftArm, t);
    p.rightArm = Mix(a.rightArm, b.rightArm, t);
    p.leftLeg = Mix(a.leftLeg, b.leftLeg, t);
    p.rightLeg = Mix(a.rightLeg, b.rightLeg, t);
    return p;
}

void Place(const engine::Ref<engine::GameObject>& part, const glm::vec3& a, const glm::vec3& b,
           const glm::vec3& side) {
    if (engine::GameObject* object = part.Get()) {
        engine::Transform& t = object->GetTransform();
        t.SetLocalPosition((a + b) * 0.5f);
        t.SetLocalRotation(SegmentFrame(b - a, side));
    }
}

} // namespace

void BossAnimator::Start() {
    _pose = SampleClip();
    _from = _pose;
    Apply(_pose);
}

void BossAnimator::Play(BossState state) {
    if (_state == BossState::Die)
        return;
    if (state == BossState::Die) {
        Begin(state);
        return;
    }
    if (_state == BossState::Hit) {
        // The flinch plays out, then hands over.
        if (state != BossState::Hit)
            _resume = state;
        return;
    }
    if (state == _state) {
        // Asked to keep on looping: a change waiting for the swing's end is called off.
        if (_queued && _queuedState != BossState::Hit)
            _queued = false;
        return;
    }
    if (_state == BossState::Attack) {
        const BossClip& attack = _clips[static_cast<size_t>(BossState::Attack)];
        if (state == BossState::Hit) {
            // A flinch never cuts a stroke short (the weapon is lethal then) and comes at most
            // once per stroke, so a stream of stickmen at his feet cannot keep him from swinging.
            const float at = _time / std::max(attack.seconds, 1e-3f);
            const float f = at - std::floor(at);
            const bool inStroke = f >= attack.swingStart && f < attack.swingEnd;
            if (inStroke || !_flinchAllowed) {
                _hitWaiting = true;
            } else {
                _resume = _queued ? _queuedState : BossState::Attack;
                Begin(BossState::Hit);
            }
            return;
        }
        // Every swing lands and is made safe again: another state waits for the cycle's end.
        _queuedState = state;
        _queued = true;
        return;
    }
    if (state == BossState::Hit)
        _resume = _state;
    Begin(state);
}

void BossAnimator::Begin(BossState state) {
    if (state == BossState::Hit)
        _flinchAllowed = false;
    _hitWaiting = false;
    _queued = false;
    _state = state;
    _time = 0.0f;
    _from = _pose;
    _blendTween.Kill(false);
    const float blend = _clips[static_cast<size_t>(state)].blendSeconds;
    if (blend <= 0.0f) {
        _blend = 1.0f;
        return;
    }
    _blend = 0.0f;
    auto fade = std::make_shared<engine::ValueTween<float>>([this] { return _blend; },
                                                            [this](const float& w) { _blend = w; }, 1.0f, blend);
    fade->SetTarget(static_cast<const engine::Object*>(this));
    fade->SetLifetimeAnchor(this);
    _blendTween = engine::TweenManager::Of(GetRuntime()).Add(fade);
    _blendTween.SetEase(engine::Ease::InOutSine);
}

StickmanPose BossAnimator::SampleClip() const {
    const BossClip& clip = _clips[static_cast<size_t>(_state)];
    if (clip.keys.empty())
        return {};
    const float seconds = std::max(clip.seconds, 1e-3f);
    if (clip.loops)
        return SampleStickmanKeys(clip.keys, _time / seconds);
    // A one-shot runs from its first key to its last, and rests there.
    const float u = std::clamp(_time / seconds, 0.0f, 1.0f);
    const float first = clip.keys.front().time, last = clip.keys.back().time;
    return SampleStickmanKeys(clip.keys, first + (last - first) * u);
}

void BossAnimator::LateUpdate() {
    const float dt = GetRuntime().GetTime().DeltaTime();
    const BossClip& clip = _clips[static_cast<size_t>(_state)];
    const float seconds = std::max(clip.seconds, 1e-3f);
    const float before = _time / seconds;
    _time += dt;
    const float after = _time / seconds;
    if (clip.loops) {
        // Hooks at fraction f fire when the cycle passes n + f, once each, in order.
        auto passed = [&](float f) {
            return f >= 0.0f && std::floor(after - f) > std::floor(before - f);
        };
        const std::array<std::pair<float, const std::function<void()>*>, 3> hooks{
            {{clip.swingStart, &onSwingStart}, {clip.swingImpact, &onSwingImpact}, {clip.swingEnd, &onSwingEnd}}};
        for (const auto& [at, hook] : hooks)
            if (passed(at) && *hook)
                (*hook)();
        if (_state == BossState::Attack && passed(clip.swingEnd)) {
            ++_swings;
            _flinchAllowed = true;
            if (_hitWaiting) {
                _resume = _queued ? _queuedState : BossState::Attack;
                Begin(BossState::Hit);
            }
        }
        if (_state == BossState::Attack && _queued && std::floor(after) > std::floor(before))
            Begin(_queuedState);
    } else if (_state == BossState::Hit && after >= 1.0f) {
        Begin(_resume);
    }
    _pose = Mix(_from, SampleClip(), std::clamp(_blend, 0.0f, 1.0f));
    Apply(_pose);
}

void BossAnimator::Apply(const StickmanPose& pose) {
    const BossProportions& b = _proportions;
    glm::mat4 torso = glm::rotate(glm::mat4(1.0f), Rad(-pose.twist), glm::vec3(0, 1, 0));
    torso = glm::rotate(torso, Rad(-pose.sideLean), glm::vec3(0, 0, 1));
    torso = glm::rotate(torso, Rad(pose.lean), glm::vec3(1, 0, 0));
    const glm::mat3 torsoTurn(torso);
    const glm::mat3 hipTurn(glm::rotate(glm::mat4(1.0f), Rad(-pose.twist / 3.0f), glm::vec3(0, 1, 0)));
    const glm::mat4 headTurn = glm::rotate(torso, Rad(pose.headNod), glm::vec3(1, 0, 0));

    const glm::vec3 neck = torsoTurn * glm::vec3(0, b.torsoLength, 0);
    const glm::vec3 head = neck + glm::mat3(headTurn) * glm::vec3(0, b.headAboveNeck, 0);
    glm::vec3 shoulder[2], elbow[2], hand[2], hip[2], knee[2], foot[2];
    const StickmanLimb* arms[2] = {&pose.leftArm, &pose.rightArm};
    const StickmanLimb* legs[2] = {&pose.leftLeg, &pose.rightLeg};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        shoulder[i] = torsoTurn * glm::vec3(side * b.shoulderHalfWidth, b.torsoLength - b.shoulderDrop, 0);
        elbow[i] = shoulder[i] + torsoTurn * LimbDirection(arms[i]->swing, arms[i]->spread, side) * b.upperArm;
        hand[i] = elbow[i] + torsoTurn * LimbDirection(arms[i]->lowerSwing, arms[i]->lowerSpread, side) * b.forearm;
        hip[i] = hipTurn * glm::vec3(side * b.hipHalfWidth, 0, 0);
        knee[i] = hip[i] + hipTurn * LimbDirection(legs[i]->swing, legs[i]->spread, side) * b.thigh;
        foot[i] = knee[i] + hipTurn * LimbDirection(legs[i]->lowerSwing, legs[i]->lowerSpread, side) * b.shin;
    }
    // Rest the figure on whatever of it is lowest: the feet standing, the back and head lying.
    // The hands may go lower (the sword sinks into the road on impact).
    float lowest = std::min({foot[0].y, foot[1].y, knee[0].y, knee[1].y, 0.0f}) - b.legRadius;
    lowest = std::min({lowest, neck.y - b.torsoRadius, head.y - b.headRadius});
    const glm::vec3 shift(0.0f, pose.lift - lowest, 0.0f);

    const glm::vec3 torsoSide = torsoTurn * glm::vec3(1, 0, 0);
    const glm::vec3 hipSide = hipTurn * glm::vec3(1, 0, 0);
    Place(_rig.torso, shift, neck + shift, torsoSide);
    if (engine::GameObject* h = _rig.head.Get()) {
        h->GetTransform().SetLocalPosition(head + shift);
        h->GetTransform().SetLocalRotation(glm::quat_cast(glm::mat3(headTurn)));
    }
    for (int i = 0; i < 2; ++i) {
        Place(_rig.upperArm[static_cast<size_t>(i)], shoulder[i] + shift, elbow[i] + shift, torsoSide);
        Place(_rig.forearm[static_cast<size_t>(i)], elbow[i] + shift, hand[i] + shift, torsoSide);
        Place(_rig.thigh[static_cast<size_t>(i)], hip[i] + shift, knee[i] + shift, hipSide);
        Place(_rig.shin[static_cast<size_t>(i)], knee[i] + shift, foot[i] + shift, hipSide);
    }
    // The sword in the right fist, tilted from the forearm's line towards the knuckles.
    if (engine::GameObject* weapon = _rig.weapon.Get()) {
        weapon->GetTransform().SetLocalPosition({0.0f, b.forearm * 0.5f, 0.0f});
        weapon->GetTransform().SetLocalRotation(glm::angleAxis(Rad(-pose.bowPitch), glm::vec3(1, 0, 0)));
    }
}

} // namespace game
