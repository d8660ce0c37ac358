#include "game/crowd/StickmanMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/render/MeshShapes.h"

namespace game {

namespace {

constexpr float PI = 3.1415927f;
// Round parts stay coarse: thousands of these figures share the screen.
struct Detail {
    int limbSegments;
    int headSegments;
    int headRings;
    int bowSegments;
    int bowPieces; // straight rods along the stave
};
constexpr Detail NEAR_DETAIL{6, 8, 6, 4, 6};
constexpr Detail FAR_DETAIL{3, 5, 4, 3, 3};
constexpr int LIMB_RINGS = 2;
constexpr float SHOULDER_HALF_WIDTH = 0.07f;
constexpr float SHOULDER_DROP = 0.035f; // below the neck
constexpr float HIP_HALF_WIDTH = 0.045f;
constexpr float HEAD_ABOVE_NECK = 0.115f;
constexpr float BOW_RADIUS = 0.014f;
constexpr float STRING_RADIUS = 0.006f;

float Rad(float degrees) {
    return degrees * PI / 180.0f;
}

// A segment's direction in its limb's frame: hanging down, swung forward and spread out to
// `side` (+1 right, -1 left).
glm::vec3 LimbDirection(float swing, float spread, float side) {
    float s = Rad(swing), p = Rad(spread);
    return {side * std::sin(p), -std::cos(p) * std::cos(s), std::cos(p) * std::sin(s)};
}

// Turns +y onto `direction` (unit length).
glm::mat4 AlignUp(const glm::vec3& direction) {
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 axis = glm::cross(up, direction);
    float sine = glm::length(axis);
    float cosine = glm::dot(up, direction);
    if (sine < 1e-6f)
        return cosine > 0.0f ? glm::mat4(1.0f) : glm::rotate(glm::mat4(1.0f), PI, glm::vec3(1, 0, 0));
    return glm::rotate(glm::mat4(1.0f), std::atan2(sine, cosine), axis / sine);
}

// A rounded rod from `a` to `b`: its ends are the joints, the caps reach `radius` beyond them.
engine::shapes::MeshPart Rod(const glm::vec3& a, const glm::vec3& b, float radius, int segments) {
    glm::vec3 d = b - a;
    float length = glm::length(d);
    glm::vec3 direction = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
    auto mesh = engine::shapes::Capsule(radius, length + 2.0f * radius, segments, LIMB_RINGS);
    return {mesh, glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * AlignUp(direction)};
}

// A thin straight line (the bow string): a three-sided prism is enough at that width.
engine::shapes::MeshPart Thread(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = b - a;
    float length = glm::length(d);
    glm::vec3 direction = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
    auto mesh = engine::shapes::Cylinder(STRING_RADIUS, std::max(length, 1e-4f), 3);
    return {mesh, glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * AlignUp(direction)};
}

struct Joints {
    glm::vec3 pelvis, neck, head;
    glm::vec3 shoulder[2], elbow[2], hand[2]; // [0] left, [1] right
    glm::vec3 hip[2], knee[2], foot[2];
};

Joints Solve(const StickmanPose& pose) {
    Joints j;
    glm::mat4 torso = glm::rotate(glm::mat4(1.0f), Rad(-pose.twist), glm::vec3(0, 1, 0));
    torso = glm::rotate(torso, Rad(-pose.sideLean), glm::vec3(0, 0, 1));
    torso = glm::rotate(torso, Rad(pose.lean), glm::vec3(1, 0, 0));
    glm::mat3 torsoTurn(torso);
    glm::mat3 hipTurn(glm::rotate(glm::mat4(1.0f), Rad(-pose.twist / 3.0f), glm::vec3(0, 1, 0)));
    glm::mat3 headTurn(glm::rotate(torso, Rad(pose.headNod), glm::vec3(1, 0, 0)));

    j.pelvis = glm::vec3(0.0f);
    j.neck = torsoTurn * glm::vec3(0, STICKMAN_TORSO_LENGTH, 0);
    j.head = j.neck + headTurn * glm::vec3(0, HEAD_ABOVE_NECK, 0);
    const StickmanLimb* arms[2] = {&pose.leftArm, &pose.rightArm};
    const StickmanLimb* legs[2] = {&pose.leftLeg, &pose.rightLeg};
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0f : 1.0f;
        j.shoulder[i] =
            torsoTurn * glm::vec3(side * SHOULDER_HALF_WIDTH, STICKMAN_TORSO_LENGTH - SHOULDER_DROP, 0);
        j.elbow[i] = j.shoulder[i] +
                     torsoTurn * LimbDirection(arms[i]->swing, arms[i]->spread, side) * STICKMAN_UPPER_ARM;
        j.hand[i] = j.elbow[i] + torsoTurn * LimbDirection(arms[i]->lowerSwing, arms[i]->lowerSpread, side) *
                                     STICKMAN_FOREARM;
        j.hip[i] = hipTurn * glm::vec3(side * HIP_HALF_WIDTH, 0, 0);
        j.knee[i] =
            j.hip[i] + hipTurn * LimbDirection(legs[i]->swing, legs[i]->spread, side) * STICKMAN_THIGH;
        j.foot[i] = j.knee[i] +
                    hipTurn * LimbDirection(legs[i]->lowerSwing, legs[i]->lowerSpread, side) * STICKMAN_SHIN;
    }
    // Stand the figure on its lowest foot or knee.
    float lowest = std::min({j.foot[0].y, j.foot[1].y, j.knee[0].y, j.knee[1].y}) - STICKMAN_LEG_RADIUS;
    glm::vec3 shift(0.0f, pose.lift - lowest, 0.0f);
    for (glm::vec3* p :
         {&j.pelvis, &j.neck, &j.head, &j.shoulder[0], &j.shoulder[1], &j.elbow[0], &j.elbow[1], &j.hand[0],
          &j.hand[1], &j.hip[0], &j.hip[1], &j.knee[0], &j.knee[1], &j.foot[0], &j.foot[1]})
        *p += shift;
    return j;
}

// The bow's stave bends forward from the tips to the grip in the left hand; the string runs
// tip to tip behind it, or through the right hand when drawn.
void AddBow(std::vector<engine::shapes::MeshPart>& parts, const StickmanPose& pose, const Joints& j,
            const Detail& detail) {
    glm::mat4 frame = glm::translate(glm::mat4(1.0f), j.hand[0]);
    frame = glm::rotate(frame, Rad(pose.bowYaw), glm::vec3(0, 1, 0));
    frame = glm::rotate(frame, Rad(pose.bowPitch), glm::vec3(1, 0, 0));
    auto at = [&](int piece) {
        float u = static_cast<float>(piece) / static_cast<float>(detail.bowPieces) * 2.0f -
                  1.0f; // -1 bottom tip .. 1 top tip
        glm::vec3 local(0.0f, u * STICKMAN_BOW_HEIGHT * 0.5f, -STICKMAN_BOW_DEPTH * u * u);
        return glm::vec3(frame * glm::vec4(local, 1.0f));
    };
    for (int piece = 0; piece < detail.bowPieces; ++piece)
        parts.push_back(Rod(at(piece), at(piece + 1), BOW_RADIUS, detail.bowSegments));
    glm::vec3 bottom = at(0), top = at(detail.bowPieces);
    if (pose.bowDrawn) {
        parts.push_back(Thread(top, j.hand[1]));
        parts.push_back(Thread(j.hand[1], bottom));
    } else {
        parts.push_back(Thread(top, bottom));
    }
}

// A pose as a flat list of numbers, so that blending treats every angle alike.
constexpr int POSE_FLOATS = 23;
std::array<float, POSE_FLOATS> Pack(const StickmanPose& p) {
    std::array<float, POSE_FLOATS> out{};
    int i = 0;
    for (float v : {p.lift, p.lean, p.twist, p.sideLean, p.headNod, p.bowPitch, p.bowYaw})
        out[static_cast<size_t>(i++)] = v;
    for (const StickmanLimb* l : {&p.leftArm, &p.rightArm, &p.leftLeg, &p.rightLeg})
        for (float v : {l->swing, l->spread, l->lowerSwing, l->lowerSpread})
            out[static_cast<size_t>(i++)] = v;
    return out;
}

StickmanPose Unpack(const std::array<float, POSE_FLOATS>& in, bool bowDrawn) {
    StickmanPose p;
    size_t i = 0;
    for (float* v : {&p.lift, &p.lean, &p.twist, &p.sideLean, &p.headNod, &p.bowPitch, &p.bowYaw})
        *v = in[i++];
    for (StickmanLimb* l : {&p.leftArm, &p.rightArm, &p.leftLeg, &p.rightLeg})
        for (float* v : {&l->swing, &l->spread, &l->lowerSwing, &l->lowerSpread})
            *v = in[i++];
    p.bowDrawn = bowDrawn;
    return p;
}

// --- The game's key poses ------------------------------------------------------------------

StickmanLimb Limb(float swing, float spread, float lowerSwing, float lowerSpread) {
    return {swing, spread, lowerSwing, lowerSpread};
}

StickmanClip IdleClip() {
    StickmanPose out;
    out.lean = 2;
    out.leftArm = out.rightArm = Limb(2, 9, 10, 6);
    out.leftLeg = out.rightLeg = Limb(3, 5, -3, 3);
    StickmanPose in = out; // breathing in: chest up, arms lift, knees give a little
    in.lean = 5;
    in.headNod = 5;
    in.leftArm = in.rightArm = Limb(6, 14, 20, 10);
    in.leftLeg = in.rightLeg = Limb(8, 5, -8, 3);
    return {"Idle", {{0.0f, out}, {0.5f, in}}, 10, 6.0f, true, false};
}

// Side-on to the target with the left shoulder leading: left arm straight at +z, the right hand
// pulling the string back to the chin.
StickmanPose AimPose() {
    StickmanPose p;
    p.twist = -40;
    p.lean = 3;
    p.headNod = -5;
    p.leftArm = Limb(85, 40, 85, 40);
    p.rightArm = Limb(-90, 40, 101, -43);
    p.leftLeg = Limb(15, 12, 8, 10);
    p.rightLeg = Limb(-14, 10, -20, 8);
    p.bowPitch = 0;
    p.bowYaw = 0;
    p.bowDrawn = true;
    return p;
}

StickmanClip IdleBowClip() {
    StickmanPose hold = AimPose();
    StickmanPose draw = hold; // breathing while holding the draw: the string hand sways back
    draw.lean = 7;
    draw.headNod = -2;
    draw.rightArm = Limb(-100, 46, 110, -38);
    draw.leftArm = Limb(90, 41, 90, 41);
    draw.leftLeg.lowerSwing = 2;
    draw.rightLeg.lowerSwing = -26;
    return {"IdleBow", {{0.0f, hold}, {0.5f, draw}}, 10, 6.0f, true, true};
}

// Right foot reaching forward, left foot kicked up behind, arms swinging against the legs.
StickmanPose RunContact() {
    StickmanPose p;
    p.lean = 14;
    p.headNod = -10;
    p.twist = -8;
    p.rightLeg = Limb(40, 4, 22, 3);
    p.leftLeg = Limb(-30, 4, -88, 3);
    p.rightArm = Limb(-42, 10, 32, 6);
    p.leftArm = Limb(48, 8, 122, -8);
    return p;
}

// Right leg under the body, the left knee coming through with its foot tucked up.
StickmanPose RunPassing() {
    StickmanPose p;
    p.lean = 16;
    p.headNod = -10;
    p.lift = 0.03f;
    p.rightLeg = Limb(-8, 4, -22, 3);
    p.leftLeg = Limb(30, 4, -70, 3);
    p.rightArm = Limb(-8, 10, 72, 4);
    p.leftArm = Limb(14, 8, 86, -4);
    return p;
}

std::vector<StickmanKey> RunKeys() {
    StickmanPose contact = RunContact(), passing = RunPassing();
    return {{0.0f, contact}, {0.25f, passing}, {0.5f, MirrorPose(contact)}, {0.75f, MirrorPose(passing)}};
}

StickmanClip RunningClip() {
    return {"Running", RunKeys(), 12, 1.0f / 0.03f, true, false};
}

// The legs run; the left hand carries the bow low and forward, stave upright.
StickmanClip RunningBowClip() {
    std::vector<StickmanKey> keys = RunKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        StickmanPose& p = keys[i].pose;
        float swing = (i == 0 || i == 3) ? 36.0f : 24.0f;
        p.leftArm = Limb(swing, 16, swing + 40, 4);
        p.bowPitch = 10;
        p.bowYaw = -10;
        p.bowDrawn = false;
    }
    return {"RunningBow", keys, 12, 1.0f / 0.03f, true, true};
}

// Knees bent, right foot back, fists up in front of the face.
StickmanPose FightGuard() {
    StickmanPose p;
    p.lean = 8;
    p.headNod = -6;
    p.leftLeg = Limb(20, 12, -4, 10);
    p.rightLeg = Limb(-12, 12, -40, 10);
    p.leftArm = p.rightArm = Limb(38, 16, 150, -22);
    return p;
}

StickmanClip AttackPunchClip() {
    StickmanPose guard = FightGuard();
    StickmanPose right = guard; // right straight: shoulder turned in, arm out at shoulder height
    right.twist = 32;
    right.lean = 16;
    right.rightArm = Limb(88, 26, 88, 26);
    right.leftArm = Limb(30, 14, 140, -26);
    right.rightLeg.lowerSwing = -30;
    StickmanPose left = guard;
    left.twist = -28;
    left.lean = 14;
    left.leftArm = Limb(88, 24, 88, 24);
    left.rightArm = Limb(30, 14, 140, -26);
    left.leftLeg.lowerSwing = -12;
    return {"AttackPunch", {{0.0f, guard}, {0.25f, right}, {0.5f, guard}, {0.75f, left}}, 12, 30.0f, true,
            false};
}

StickmanClip AttackKickClip() {
    StickmanPose guard = FightGuard();
    StickmanPose chamber = guard; // right knee up, shin hanging
    chamber.lean = 0;
    chamber.rightLeg = Limb(80, 6, -5, 4);
    chamber.leftLeg = Limb(-2, 8, -12, 6);
    chamber.leftArm = chamber.rightArm = Limb(30, 30, 130, -10);
    StickmanPose kick = chamber; // leg straight out in front, body leaning back against it
    kick.lean = -22;
    kick.headNod = 10;
    kick.rightLeg = Limb(88, 4, 88, 4);
    kick.leftLeg = Limb(-6, 8, -10, 6);
    kick.rightArm = Limb(-35, 40, -15, 30);
    kick.leftArm = Limb(55, 42, 95, 20);
    return {"AttackKick", {{0.0f, guard}, {0.2f, chamber}, {0.4f, kick}, {0.6f, chamber}, {0.8f, guard}},
            10,           25.0f,
            true,         false};
}

// Knocked away by the boss: thrown back with arms and legs flailing.
StickmanClip BossHitClip() {
    StickmanPose flail;
    flail.lean = -25;
    flail.headNod = -20;
    flail.sideLean = 8;
    flail.rightArm = Limb(150, 45, 175, 35);
    flail.leftArm = Limb(110, 60, 150, 40);
    flail.rightLeg = Limb(35, 14, -20, 10);
    flail.leftLeg = Limb(-15, 18, -70, 12);
    StickmanPose wide = flail;
    wide.lean = -32;
    wide.rightArm = Limb(120, 75, 130, 80);
    wide.leftArm = Limb(120, 75, 130, 80);
    wide.rightLeg = Limb(15, 30, -30, 25);
    wide.leftLeg = Limb(15, 30, -30, 25);
    return {"BossHit", {{0.0f, flail}, {0.25f, wide}, {0.5f, MirrorPose(flail)}, {0.75f, wide}},
            8,         25.0f,
            true,      false};
}

// The block figure from parts of the given detail: (segments, rings) of limbs, body and head.
std::shared_ptr<engine::Mesh> BlockStickmanOf(float stride, int limbSegments, int bodySegments,
                                              int bodyRings, int headSegments, int headRings) {
    auto leg = engine::shapes::Capsule(0.09f, 0.85f, limbSegments, 2);
    auto body = engine::shapes::Capsule(0.2f, 0.8f, bodySegments, bodyRings);
    auto head = engine::shapes::Sphere(0.2f, headSegments, headRings);
    auto arm = engine::shapes::Capsule(0.07f, 0.7f, limbSegments, 2);
    float swing = std::clamp(stride, -1.0f, 1.0f) * 0.5f; // radians
    auto at = [](glm::vec3 pivot, float angle, glm::vec3 offset) {
        glm::mat4 t = glm::translate(glm::mat4(1.0f), pivot);
        t = glm::rotate(t, angle, glm::vec3(1, 0, 0));
        return glm::translate(t, offset);
    };
    return engine::shapes::Combine({
        {leg, at({-0.1f, 0.85f, 0}, swing, {0, -0.425f, 0})},
        {leg, at({0.1f, 0.85f, 0}, -swing, {0, -0.425f, 0})},
        {arm, at({-0.27f, 1.35f, 0}, -swing, {0, -0.3f, 0})},
        {arm, at({0.27f, 1.35f, 0}, swing, {0, -0.3f, 0})},
        {body, glm::translate(glm::mat4(1.0f), {0, 1.15f, 0})},
        {head, glm::translate(glm::mat4(1.0f), {0, 1.68f, 0})},
    });
}

} // namespace

StickmanPose MirrorPose(const StickmanPose& pose) {
    StickmanPose m = pose;
    std::swap(m.leftArm, m.rightArm);
    std::swap(m.leftLeg, m.rightLeg);
    m.twist = -pose.twist;
    m.sideLean = -pose.sideLean;
    m.bowYaw = -pose.bowYaw;
    return m;
}

StickmanPose SampleStickmanKeys(const std::vector<StickmanKey>& keys, float time) {
    if (keys.empty())
        return {};
    if (keys.size() == 1)
        return keys[0].pose;
    int n = static_cast<int>(keys.size());
    float t = time - std::floor(time);
    // The segment [key i, key i + 1] holding t; the last one wraps to the first key at 1.
    int i = n - 1;
    for (int k = 0; k + 1 < n; ++k)
        if (t >= keys[static_cast<size_t>(k)].time && t < keys[static_cast<size_t>(k + 1)].time) {
            i = k;
            break;
        }
    if (t < keys[0].time)
        t += 1.0f;
    auto key = [&](int k) -> const StickmanKey& { return keys[static_cast<size_t>(((k % n) + n) % n)]; };
    float start = key(i).time;
    float end = i + 1 < n ? key(i + 1).time : key(0).time + 1.0f;
    float u = end > start ? std::clamp((t - start) / (end - start), 0.0f, 1.0f) : 0.0f;
    auto p0 = Pack(key(i - 1).pose), p1 = Pack(key(i).pose), p2 = Pack(key(i + 1).pose),
         p3 = Pack(key(i + 2).pose);
    std::array<float, POSE_FLOATS> out{};
    float u2 = u * u, u3 = u2 * u;
    for (size_t f = 0; f < out.size(); ++f)
        out[f] = 0.5f * (2.0f * p1[f] + (p2[f] - p0[f]) * u +
                         (2.0f * p0[f] - 5.0f * p1[f] + 4.0f * p2[f] - p3[f]) * u2 +
                         (3.0f * p1[f] - p0[f] - 3.0f * p2[f] + p3[f]) * u3);
    return Unpack(out, u < 0.5f ? key(i).pose.bowDrawn : key(i + 1).pose.bowDrawn);
}

namespace {

std::shared_ptr<engine::Mesh> BuildFigure(const StickmanPose& pose, bool withBow, const Detail& detail) {
    Joints j = Solve(pose);
    std::vector<engine::shapes::MeshPart> parts;
    parts.reserve(24);
    parts.push_back({engine::shapes::Sphere(STICKMAN_HEAD_RADIUS, detail.headSegments, detail.headRings),
                     glm::translate(glm::mat4(1.0f), j.head)});
    parts.push_back(Rod(j.pelvis, j.neck, STICKMAN_TORSO_RADIUS, detail.limbSegments));
    for (int i = 0; i < 2; ++i) {
        parts.push_back(Rod(j.shoulder[i], j.elbow[i], STICKMAN_ARM_RADIUS, detail.limbSegments));
        parts.push_back(Rod(j.elbow[i], j.hand[i], STICKMAN_ARM_RADIUS, detail.limbSegments));
        parts.push_back(Rod(j.hip[i], j.knee[i], STICKMAN_LEG_RADIUS, detail.limbSegments));
        parts.push_back(Rod(j.knee[i], j.foot[i], STICKMAN_LEG_RADIUS, detail.limbSegments));
    }
    if (withBow)
        AddBow(parts, pose, j, detail);
    return engine::shapes::Combine(parts);
}

} // namespace

std::shared_ptr<engine::Mesh> BuildStickmanMesh(const StickmanPose& pose, bool withBow) {
    auto mesh = BuildFigure(pose, withBow, NEAR_DETAIL);
    mesh->SetName(withBow ? "StickmanWithBow" : "Stickman");
    mesh->lowDetail = BuildFigure(pose, withBow, FAR_DETAIL);
    mesh->lowDetail->SetName(mesh->Name() + " (far)");
    mesh->lowDetailDistance = STICKMAN_LOW_DETAIL_DISTANCE;
    return mesh;
}

std::vector<std::shared_ptr<engine::Mesh>> BakeStickmanClip(const StickmanClip& clip) {
    std::vector<std::shared_ptr<engine::Mesh>> frames;
    if (clip.keys.empty() || clip.frameCount <= 0) {
        engine::Log::Error("Stickman clip " + clip.name + " has no key poses or no frames to bake");
        return frames;
    }
    frames.reserve(static_cast<size_t>(clip.frameCount));
    for (int f = 0; f < clip.frameCount; ++f) {
        float time = static_cast<float>(f) / static_cast<float>(clip.frameCount);
        auto mesh = BuildStickmanMesh(SampleStickmanKeys(clip.keys, time), clip.holdsBow);
        mesh->SetName(clip.name + "_" + std::to_string(f));
        mesh->lowDetail->SetName(mesh->Name() + " (far)");
        frames.push_back(std::move(mesh));
    }
    return frames;
}

std::shared_ptr<engine::Mesh> BuildBlockStickmanMesh(float stride) {
    // Low-poly on purpose: thousands of them share the screen. Beyond 15 units a figure of
    // about a third of the triangles stands in.
    auto m = BlockStickmanOf(stride, 6, 8, 4, 8, 6);
    m->SetName("BlockStickman");
    m->lowDetail = BlockStickmanOf(stride, 3, 5, 2, 6, 4);
    m->lowDetail->SetName("BlockStickman (far)");
    m->lowDetailDistance = 15.0f;
    return m;
}

std::vector<StickmanClip> CreateStickmanClips() {
    return {IdleClip(),        IdleBowClip(),    RunningClip(), RunningBowClip(),
            AttackPunchClip(), AttackKickClip(), BossHitClip()};
}

} // namespace game
