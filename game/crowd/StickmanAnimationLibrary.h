#pragma once
// The stickman's flip-book animations, baked once per runtime and shared by every body of
// every crowd: one combined mesh per frame, so bodies showing a frame draw in one batch.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/core/EngineSystem.h"

namespace engine {
class Runtime;
}

namespace game {

/// The animations a body can play, in the order the bodies' templates number them.
enum class AnimationList {
    Idle = 0,
    IdleBow = 1,
    Running = 2,
    RunningBow = 3,
    AttackPunch = 4,
    AttackKick = 5,
    BossHit = 6
};
constexpr int ANIMATION_COUNT = 7;

/// A body's animator shows one frame for FRAME_STEP_SECONDS ÷ speed of game time.
constexpr float FRAME_STEP_SECONDS = 0.03f;

/// One animation: its frames and how fast they play.
struct MeshAnimation {
    AnimationList name = AnimationList::Idle;
    std::vector<std::shared_ptr<engine::Mesh>> meshes; ///< one per frame, shared; never null
    float framesPerSecond = 12.0f;
    bool loops = true;
    /// The bow is part of every frame (held in the left hand): IdleBow and RunningBow.
    bool holdsBow = false;
    /// The animator's playback speed: FRAME_STEP_SECONDS × framesPerSecond, so that one frame
    /// lasts 1 ÷ framesPerSecond.
    float Speed() const { return FRAME_STEP_SECONDS * framesPerSecond; }
};

/// Owned by the runtime as a system with no frame work of its own; Get adds it on first use,
/// which bakes every animation (about 70 meshes, a few milliseconds). The meshes are never
/// changed afterwards, so renderers may hold them for the life of the runtime.
class StickmanAnimationLibrary : public engine::EngineSystem {
public:
    StickmanAnimationLibrary();
    /// The runtime's library, made on the first call.
    static StickmanAnimationLibrary& Get(engine::Runtime& runtime);

    const MeshAnimation& GetAnimation(AnimationList name) const;
    const std::array<MeshAnimation, ANIMATION_COUNT>& All() const { return _animations; }
    static const char* NameOf(AnimationList name);

private:
    std::array<MeshAnimation, ANIMATION_COUNT> _animations;
};

} // namespace game
