/*
 * Fills a fixed table with one baked flip-book per animation and hands out references to its
 * entries. The constructor pairs the created clips with the enum by position and then checks each
 * pair by name, so the enum, NameOf and the clip list must keep one order. Every entry ends with
 * at least one mesh, since a missing, misnamed or empty clip falls back to a single standing pose.
 */
#include "game/crowd/StickmanAnimationLibrary.h"

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/crowd/StickmanMeshes.h"

namespace game {

StickmanAnimationLibrary::StickmanAnimationLibrary() {
    std::vector<StickmanClip> clips = CreateStickmanClips();
    if (clips.size() != _animations.size())
        engine::Log::Error("Stickman art has " + std::to_string(clips.size()) + " clips for " +
                           std::to_string(_animations.size()) + " animations");
    for (size_t i = 0; i < _animations.size(); ++i) {
        MeshAnimation& animation = _animations[i];
        animation.name = static_cast<AnimationList>(i);
        // The size test comes first so that a short clip list is not read past its end. A refused
        // entry keeps its defaults: 12 frames per second, looping, no bow.
        if (i >= clips.size() || clips[i].name != NameOf(animation.name)) {
            engine::Log::Error(std::string("Stickman animation ") + NameOf(animation.name) +
                               " has no matching art; it shows the standing pose");
            animation.meshes = {BuildStickmanMesh({}, false)};
            continue;
        }
        const StickmanClip& clip = clips[i];
        animation.meshes = BakeStickmanClip(clip);
        // A clip without keys or frames bakes to nothing; one standing frame keeps the entry
        // playable with the clip's own speed and bow.
        if (animation.meshes.empty())
            animation.meshes = {BuildStickmanMesh({}, clip.holdsBow)};
        animation.framesPerSecond = clip.framesPerSecond;
        animation.loops = clip.loops;
        animation.holdsBow = clip.holdsBow;
    }
}

StickmanAnimationLibrary& StickmanAnimationLibrary::Get(engine::Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<StickmanAnimationLibrary>())
        return *existing;
    // Adding mid-frame is safe: the loop walks its systems by index.
    return *runtime.AddSystem(std::make_unique<StickmanAnimationLibrary>());
}

// A value outside 0 to 6, such as 7, is logged and answered with the entry at index 0.
const MeshAnimation& StickmanAnimationLibrary::GetAnimation(AnimationList name) const {
    int index = static_cast<int>(name);
    if (index < 0 || index >= ANIMATION_COUNT) {
        engine::Log::Error("Unknown stickman animation " + std::to_string(index) + "; showing Idle");
        index = 0;
    }
    return _animations[static_cast<size_t>(index)];
}

const char* StickmanAnimationLibrary::NameOf(AnimationList name) {
    switch (name) {
    case AnimationList::Idle:
        return "Idle";
    case AnimationList::IdleBow:
        return "IdleBow";
    case AnimationList::Running:
        return "Running";
    case AnimationList::RunningBow:
        return "RunningBow";
    case AnimationList::AttackPunch:
        return "AttackPunch";
    case AnimationList::AttackKick:
        return "AttackKick";
    case AnimationList::BossHit:
        return "BossHit";
    }
    return "Unknown";
}

} // namespace game
