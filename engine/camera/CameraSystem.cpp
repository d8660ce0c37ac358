/*
 * Holds references to the registered shots and brains and drives both once per frame. OnLateFrame
 * drops entries whose object is gone, then updates the shots, then the brains, so a brain reads
 * poses already moved this frame. PickLive ranks the same shot list by priority, then by the stamp
 * a shot draws from NextActivationStamp when it is enabled.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>
#include <memory>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"

namespace engine {

CameraSystem& CameraSystem::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<CameraSystem>())
        return *existing;
    // Adding mid-frame is safe: the loop walks its systems by index.
    return *runtime.AddSystem(std::make_unique<CameraSystem>());
}

void CameraSystem::Register(VirtualCamera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end())
        _cameras.emplace_back(camera);
}

void CameraSystem::Unregister(VirtualCamera* camera) {
    // Null entries go too: a shot being destroyed already reads null when its OnDisable calls
    // this, so comparing pointers alone would miss it.
    std::erase_if(_cameras, [camera](const Ref<VirtualCamera>& c) { return c.Get() == camera || !c; });
}

void CameraSystem::Register(CameraBrain* brain) {
    if (std::find(_brains.begin(), _brains.end(), brain) == _brains.end())
        _brains.emplace_back(brain);
}

void CameraSystem::Unregister(CameraBrain* brain) {
    std::erase_if(_brains, [brain](const Ref<CameraBrain>& b) { return b.Get() == brain || !b; });
}

VirtualCamera* CameraSystem::PickLive() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled())
            continue;
        // With A (priority 10, stamp 3), B (10, 5) and C (5, 9), B replaces A on its newer stamp
        // and C loses on priority.
        if (best == nullptr || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraSystem::OnLateFrame(Runtime& runtime) {
    // Destroyed objects read null from the moment they are destroyed, before their OnDisable.
    std::erase_if(_cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    std::erase_if(_brains, [](const Ref<CameraBrain>& b) { return !b; });
    const Time& time = runtime.GetTime();
    // Walking by index keeps the loop valid if an update registers another shot and the vector
    // reallocates.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (VirtualCamera* c = _cameras[i].Get())
            c->UpdateShot(time.DeltaTime());
    for (size_t i = 0; i < _brains.size(); ++i)
        if (CameraBrain* b = _brains[i].Get())
            b->UpdateBrain(time.DeltaTime(), time.UnscaledDeltaTime());
}

} // namespace engine
