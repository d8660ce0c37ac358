/*
 * Builds the boss in code: five clips written as key poses, and the meshes that act them out.
 * Poses are often made by copying an earlier one and overriding what changes, so an edit to a base
 * pose carries into its copies. Key times are fractions of the clip's length, the number of
 * seconds that follows the key list. BuildBossFigure gives a BossAnimator the clips, sizes the
 * limbs from that animator's own proportions and records the parts in its rig. The parts are
 * created unposed; placing them is the animator's work.
 */
#include "game/content/BossArt.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"

namespace game {

namespace {

StickmanLimb Limb(float swing, float spread, float lowerSwing, float lowerSpread) {
    return {swing, spread, lowerSwing, lowerSpread};
}

// Feet planted wide, the sword held up before him at forty-five degrees.
StickmanPose Stance() {
    StickmanPose p;
    p.lean = 3;
    p.rightArm = Limb(20, 14, 75, 6);
    p.bowPitch = 60;
    p.leftArm = Limb(5, 16, 20, 10);
    p.leftLeg = p.rightLeg = Limb(4, 10, -2, 8);
    return p;
}

// Two keys make the whole breath: out at 0, in at 0.5, which is 1.2 s into the 2.4 s cycle. With
// no key at 1, the way back out runs from the last key round to the first. The out pose is the
// plain stance, the same one HitClip ends on.
BossClip IdleClip() {
    StickmanPose out = Stance();
    StickmanPose in = out; // a giant's slow breath: chest up, the sword lifts with it
    in.lean = 6;
    in.headNod = 5;
    in.rightArm = Limb(26, 16, 84, 6);
    in.bowPitch = 63;
    in.leftArm = Limb(9, 21, 30, 12);
    in.leftLeg = in.rightLeg = Limb(8, 10, -8, 8);
    return {{{0.0f, out}, {0.5f, in}}, 2.4f, true, 0.25f};
}

// Heavy strides: the free arm pumps, the sword arm stays up and bounces with the body.
BossClip RunClip() {
    StickmanPose contact;
    contact.lean = 14;
    contact.headNod = -8;
    contact.twist = -8;
    contact.rightLeg = Limb(38, 6, 20, 4);
    contact.leftLeg = Limb(-28, 6, -85, 4);
    contact.leftArm = Limb(48, 14, 120, -6);
    contact.rightArm = Limb(30, 16, 88, 6);
    contact.bowPitch = 55;
    StickmanPose passing;
    passing.lean = 16;
    passing.headNod = -8;
    passing.lift = 0.04f;
    passing.rightLeg = Limb(-8, 6, -22, 4);
    passing.leftLeg = Limb(30, 6, -70, 4);
    passing.leftArm = Limb(14, 14, 86, -4);
    passing.rightArm = Limb(24, 16, 80, 6);
    passing.bowPitch = 58;
    // The other half of the stride mirrors the legs; the arms keep their work.
    auto otherFoot = [](const StickmanPose& p, StickmanLimb freeArm) {
        StickmanPose m = MirrorPose(p);
        // Mirroring also trades the arms, but the sword stays in the right fist, so the right arm
        // is put back from the unmirrored pose and the left gets a swing of its own.
        m.rightArm = p.rightArm;
        m.leftArm = freeArm;
        return m;
    };
    // The keys are 0.18 s apart, so a foot lands every 0.36 s. Over one cycle the free arm swings
    // 48, 14, -40, -10 and back to 48, while the sword arm bobs 30, 24, 30, 24, once per step.
    return {{{0.0f, contact},
             {0.25f, passing},
             {0.5f, otherFoot(contact, Limb(-40, 14, 20, 6))},
             {0.75f, otherFoot(passing, Limb(-10, 14, 60, 4))}},
            0.72f,
            true,
            0.15f};
}

// An overhead chop: wound up behind his head, brought down across the road in front of him,
// held on the ground a moment, then lifted back to guard.
BossClip AttackClip() {
    // Both the first key and the base of the recover pose: the cycle closes from recover at 0.86
    // back to this guard.
    StickmanPose guard = Stance();
    guard.lean = 6;
    guard.rightArm = Limb(30, 16, 85, 6);
    guard.bowPitch = 55;
    guard.leftArm = Limb(30, 20, 100, -10);
    guard.leftLeg = Limb(18, 10, -2, 8);
    guard.rightLeg = Limb(-12, 10, -30, 8);
    StickmanPose windUp = guard;
    windUp.lean = -12;
    windUp.twist = -25;
    windUp.headNod = 8;
    // The forearm is written as 215, not -145, so its angle falls steadily through the chop: 215,
    // 130, 58.
    windUp.rightArm = Limb(170, 25, 215, 20);
    windUp.bowPitch = 70;
    windUp.leftArm = Limb(70, 25, 90, 10);
    windUp.leftLeg = Limb(22, 10, 0, 8);
    windUp.rightLeg = Limb(-16, 10, -36, 8);
    // Copied from the wind-up, so the legs stay braced while the arm starts down; they step only
    // at the impact key.
    StickmanPose down = windUp;
    down.lean = 8;
    down.twist = 5;
    down.headNod = 0;
    down.rightArm = Limb(125, 15, 130, 10);
    down.bowPitch = 35;
    down.leftArm = Limb(40, 25, 70, 10);
    StickmanPose impact = down;
    impact.lean = 30;
    impact.twist = 28;
    impact.headNod = -10;
    impact.rightArm = Limb(62, -8, 58, -8);
    impact.bowPitch = 18;
    impact.leftArm = Limb(-20, 30, 10, 20);
    impact.leftLeg = Limb(34, 10, -10, 8);
    impact.rightLeg = Limb(-26, 10, -50, 8);
    StickmanPose pressed = impact;
    pressed.lean = 26;
    pressed.rightArm = Limb(60, -8, 55, -8);
    pressed.bowPitch = 20;
    StickmanPose recover = guard;
    recover.lean = 12;
    recover.twist = 10;
    recover.rightArm = Limb(40, 10, 80, 4);
    recover.bowPitch = 45;
    recover.leftArm = Limb(20, 22, 80, -6);
    BossClip clip{{{0.0f, guard},
                   {0.32f, windUp},
                   {0.45f, down},
                   {0.55f, impact},
                   {0.7f, pressed},
                   {0.86f, recover}},
                  BOSS_SWING_SECONDS,
                  true,
                  0.15f};
    // Fractions of the clip, like the key times: with a 1.2 s cycle the swing runs from 0.48 s to
    // 0.864 s and lands at 0.66 s. The impact matches the key of the impact pose, and the end
    // falls just after the pressed key at 0.7, so moving those keys means moving these values too.
    clip.swingStart = 0.4f;
    clip.swingImpact = 0.55f;
    clip.swingEnd = 0.72f;
    return clip;
}

// Knocked back a step by the stickman that reached him, then straight back on guard.
BossClip HitClip() {
    // Over 0.4 s the recoil peaks at 0.12 s and the guard is back at 0.36 s, leaving a short rest
    // in the stance before the clip ends.
    StickmanPose guard = Stance();
    StickmanPose recoil = guard;
    recoil.lean = -24;
    recoil.headNod = -28;
    recoil.sideLean = -8;
    recoil.twist = -10;
    recoil.rightArm = Limb(60, 40, 100, 30);
    recoil.bowPitch = 70;
    recoil.leftArm = Limb(45, 55, 70, 45);
    recoil.leftLeg = Limb(10, 12, -10, 10);
    recoil.rightLeg = Limb(-20, 12, -40, 10);
    return {{{0.0f, guard}, {0.3f, recoil}, {0.9f, guard}}, BOSS_HIT_SECONDS, false, 0.05f};
}

// He staggers back, his knees give, and he topples over onto his left side, across the road,
// the sword falling from his hand towards the crowd: seen from behind the crowd he lies flat.
BossClip DieClip() {
    // The fall starts straight from the stagger, with no guard key before it. The side lean then
    // grows to -25, -60 and -90 degrees, lying flat at 1.44 s of the 1.6 s clip.
    StickmanPose stagger;
    stagger.lean = -18;
    stagger.headNod = -25;
    stagger.twist = 12;
    stagger.rightArm = Limb(50, 50, 70, 40);
    stagger.bowPitch = 60;
    stagger.leftArm = Limb(40, 55, 60, 50);
    stagger.leftLeg = Limb(10, 12, -6, 10);
    stagger.rightLeg = Limb(-14, 12, -30, 10);
    StickmanPose buckle = stagger;
    buckle.lean = -20;
    buckle.sideLean = -25;
    buckle.headNod = -10;
    buckle.rightArm = Limb(80, 40, 100, 40);
    buckle.bowPitch = 40;
    buckle.leftArm = Limb(60, 30, 80, 20);
    buckle.leftLeg = buckle.rightLeg = Limb(35, 14, -40, 10);
    StickmanPose falling = buckle;
    falling.lean = -10;
    falling.sideLean = -60;
    // Spread opens outward on either side, so legs that tip the same way need opposite signs: here
    // -45 and 50, and -85 and 80 once he lies down.
    falling.leftLeg = Limb(20, -45, -10, -45);
    falling.rightLeg = Limb(20, 50, -5, 50);
    falling.rightArm = Limb(75, 20, 100, 15);
    falling.leftArm = Limb(80, -5, 95, -5);
    falling.bowPitch = 20;
    // A fresh pose rather than a copy of the falling one, so its lean and twist do not carry over
    // to the ground.
    StickmanPose lying;
    lying.sideLean = -90;
    lying.headNod = 5;
    lying.leftLeg = Limb(0, -85, -35, -85);
    lying.rightLeg = Limb(35, 80, 20, 80);
    lying.rightArm = Limb(45, 10, 50, 10);
    lying.leftArm = Limb(85, -10, 90, -10);
    lying.bowPitch = 0;
    return {{{0.0f, stagger}, {0.3f, buckle}, {0.6f, falling}, {0.9f, lying}}, BOSS_DIE_SECONDS, false, 0.1f};
}

// Limbs hang directly under the figure instead of under one another, so moving a thigh does not
// carry its shin along. The mesh is handed over to the renderer, while the material is shared
// between parts.
engine::GameObject* Part(engine::World& world, const char* name, engine::GameObject& parent,
                         std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* part = world.CreateGameObject(name);
    part->GetTransform().SetParent(&parent.GetTransform(), false);
    part->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return part;
}

// A rod along y centred on the object, the caps reaching `radius` past the joints.
std::shared_ptr<engine::Mesh> Rod(float length, float radius) {
    // The capsule's height includes its caps: a length of 0.3 with a radius of 0.05 gives 0.4 in
    // all.
    return engine::shapes::Capsule(radius, length + 2.0f * radius, 10, 3);
}

} // namespace

// Slots are picked by enum value, so reordering BossState is harmless, but a new state keeps a
// default-constructed clip until it is assigned here.
std::array<BossClip, BOSS_STATE_COUNT> CreateBossClips() {
    std::array<BossClip, BOSS_STATE_COUNT> clips;
    clips[static_cast<size_t>(BossState::Idle)] = IdleClip();
    clips[static_cast<size_t>(BossState::Run)] = RunClip();
    clips[static_cast<size_t>(BossState::Attack)] = AttackClip();
    clips[static_cast<size_t>(BossState::Hit)] = HitClip();
    clips[static_cast<size_t>(BossState::Die)] = DieClip();
    return clips;
}

BossAnimator* BuildBossFigure(engine::World& world, engine::GameObject& figure,
                              const std::shared_ptr<engine::Material>& skin,
                              const std::shared_ptr<engine::Material>& steel, float swordLength) {
    auto* animator = figure.AddComponent<BossAnimator>();
    animator->_clips = CreateBossClips();
    // Meshes are cut to these lengths now. Changing the animator's proportions later would not
    // resize them, and the joints would no longer meet.
    const BossProportions& b = animator->_proportions;
    BossRig& rig = animator->_rig;
    rig.head = Part(world, "BossHead", figure, engine::shapes::Sphere(b.headRadius, 14, 10), skin);
    rig.torso = Part(world, "BossTorso", figure, Rod(b.torsoLength, b.torsoRadius), skin);
    static constexpr const char* SIDES[2][4] = {{"BossLeftUpperArm", "BossLeftForearm", "BossLeftThigh", "BossLeftShin"},
                                                {"BossRightUpperArm", "BossRightForearm", "BossRightThigh",
                                                 "BossRightShin"}};
    // Index 0 is the left side and 1 the right, in the name table as in the rig's arrays.
    for (size_t i = 0; i < 2; ++i) {
        rig.upperArm[i] = Part(world, SIDES[i][0], figure, Rod(b.upperArm, b.armRadius), skin);
        rig.forearm[i] = Part(world, SIDES[i][1], figure, Rod(b.forearm, b.armRadius), skin);
        rig.thigh[i] = Part(world, SIDES[i][2], figure, Rod(b.thigh, b.legRadius), skin);
        rig.shin[i] = Part(world, SIDES[i][3], figure, Rod(b.shin, b.legRadius), skin);
    }
    // A broad greatsword: its flat faces the road ahead, so the crowd's camera sees it whole.
    const float guardAt = b.armRadius + 0.04f;
    // Heights are measured along y from the sword's own origin. The blade runs from guardAt to
    // guardAt + swordLength, the crosspiece is centred on guardAt, and the grip reaches from -0.06
    // up to guardAt, so the three boxes join without a gap.
    auto sword = engine::shapes::Combine(
        {{engine::shapes::Box({0.14f, swordLength, 0.035f}),
          glm::translate(glm::mat4(1.0f), {0.0f, guardAt + swordLength * 0.5f, 0.0f})},
         {engine::shapes::Box({0.32f, 0.045f, 0.08f}), glm::translate(glm::mat4(1.0f), {0.0f, guardAt, 0.0f})},
         {engine::shapes::Box({0.05f, guardAt + 0.06f, 0.05f}),
          glm::translate(glm::mat4(1.0f), {0.0f, guardAt * 0.5f - 0.03f, 0.0f})}});
    // Hung from the right forearm, so it needs that part to exist already, and it takes on the
    // figure's scale along with the limbs.
    rig.weapon = Part(world, "BossSword", *rig.forearm[1].Get(), sword, steel);
    return animator;
}

} // namespace game
