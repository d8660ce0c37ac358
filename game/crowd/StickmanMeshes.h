#pragma once
// The stickman's art built in code: a low-poly figure posed by joint angles, its key poses per
// animation, and the baking of those poses into one combined mesh per flip-book frame.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace game {

/// Sizes in world units. A standing stickman is STICKMAN_HEIGHT tall with its feet on y = 0,
/// centred on x = z = 0 and facing +z (its right hand towards +x). Standing, it fits inside a
/// crowd body of radius 0.25; punches, kicks and the bow reach up to about 0.55 from the
/// centre, so neighbours 0.5 apart overlap a little when they fight, as crowds do.
constexpr float STICKMAN_HEIGHT = 1.0f;
constexpr float STICKMAN_HEAD_RADIUS = 0.1f;
constexpr float STICKMAN_TORSO_LENGTH = 0.29f;
constexpr float STICKMAN_TORSO_RADIUS = 0.055f;
constexpr float STICKMAN_UPPER_ARM = 0.18f;
constexpr float STICKMAN_FOREARM = 0.17f;
constexpr float STICKMAN_ARM_RADIUS = 0.03f;
constexpr float STICKMAN_THIGH = 0.23f;
constexpr float STICKMAN_SHIN = 0.23f;
constexpr float STICKMAN_LEG_RADIUS = 0.034f;
/// Beyond this distance from the camera (world units) a frame draws its coarse stand-in, about
/// half the triangles: there a figure covers a few dozen pixels.
constexpr float STICKMAN_LOW_DETAIL_DISTANCE = 12.0f;
/// The bow, held at its grip in the left hand: stave height and how far it bows forward.
constexpr float STICKMAN_BOW_HEIGHT = 0.5f;
constexpr float STICKMAN_BOW_DEPTH = 0.09f;

/// One limb in two segments, in degrees. `swing` turns the segment forward (+) or back (-) from
/// hanging straight down, `spread` away from the body's side (+) or across it (-). The lower
/// segment (forearm, shin) has its own angles in the same frame, so a knee bends when
/// `lowerSwing` < `swing` and an elbow when `lowerSwing` > `swing`.
struct StickmanLimb {
    float swing = 0.0f;
    float spread = 0.0f;
    float lowerSwing = 0.0f;
    float lowerSpread = 0.0f;
};

/// A whole figure. Arms and head follow the torso; legs hang from the hips in the road's frame
/// (turned by a third of the torso's twist). Each baked pose is lifted so that its lowest foot
/// touches y = `lift`.
struct StickmanPose {
    float lift = 0.0f;     ///< world units above the ground (a jump, a fling)
    float lean = 0.0f;     ///< torso forward (+) or back (-), degrees
    float twist = 0.0f;    ///< right shoulder forward (+), degrees
    float sideLean = 0.0f; ///< torso towards the right (+), degrees
    float headNod = 0.0f;  ///< head forward (+), degrees, on top of the torso's lean
    StickmanLimb leftArm, rightArm, leftLeg, rightLeg;
    /// Bow poses only: the stave's tilt from upright, forward (+) or back (-), and its turn
    /// about the vertical from the torso's facing, degrees.
    float bowPitch = 0.0f;
    float bowYaw = 0.0f;
    /// The string is pulled to the right hand (aiming) instead of hanging straight.
    bool bowDrawn = false;
};

/// A key pose and where it sits in the clip, as a fraction of one cycle in [0, 1).
struct StickmanKey {
    float time = 0.0f;
    StickmanPose pose;
};

/// One animation as art: its key poses (a closed cycle: the last key blends back into the
/// first), how many frames to bake, how fast to play them and whether the bow is held.
struct StickmanClip {
    std::string name;
    std::vector<StickmanKey> keys;
    int frameCount = 10;
    float framesPerSecond = 12.0f;
    bool loops = true;
    bool holdsBow = false;
};

/// The left and right sides swapped (limbs, twist, side lean): the other half of a run cycle.
StickmanPose MirrorPose(const StickmanPose& pose);
/// The pose at `time` (fraction of the cycle) of a closed cycle of keys, blended smoothly
/// (Catmull-Rom through the keys, angles and lift alike). Keys must be sorted by time.
StickmanPose SampleStickmanKeys(const std::vector<StickmanKey>& keys, float time);
/// One mesh of the whole figure in `pose`, the bow in its left hand when `withBow`: a dozen
/// capsules and a sphere, a few hundred triangles, with a coarser `lowDetail` copy of the same
/// pose for distant figures. Allocates.
std::shared_ptr<engine::Mesh> BuildStickmanMesh(const StickmanPose& pose, bool withBow);
/// The clip's frames, one combined mesh each, sampled evenly over the cycle.
std::vector<std::shared_ptr<engine::Mesh>> BakeStickmanClip(const StickmanClip& clip);

/// A chunky stand-in figure, about 1.88 units tall with its feet on y = 0: two legs, two arms,
/// a body and a head, the limbs swung by `stride` in [-1, 1] (flip-book frames use several
/// values). Coarser than the posed figure and far thicker, so that a crowd of them fills the
/// renderer's test scene; carries a `lowDetail` copy for distant figures. Allocates.
std::shared_ptr<engine::Mesh> BuildBlockStickmanMesh(float stride = 0.0f);

/// The seven clips of the game, in the order of the crowd's animation list: Idle, IdleBow,
/// Running, RunningBow, AttackPunch, AttackKick, BossHit.
std::vector<StickmanClip> CreateStickmanClips();

} // namespace game
