#pragma once
// Runs the virtual cameras and brains in the frame's camera phase, after every LateUpdate.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class CameraBrain;
class VirtualCamera;
class Runtime;

/// Keeps the active shots and brains of one runtime. Shots and brains find it (and add it to
/// the runtime if it is missing) when they become active, so a scene needs no setup for it.
/// In OnLateFrame it moves every active shot to its targets, then lets every brain pick and
/// blend: targets moved in Update or LateUpdate are seen in the same frame.
class CameraSystem : public EngineSystem {
public:
    /// The runtime's camera system, added on first use.
    static CameraSystem& Of(Runtime& runtime);

    void Register(VirtualCamera* camera);
    void Unregister(VirtualCamera* camera);
    void Register(CameraBrain* brain);
    void Unregister(CameraBrain* brain);
    uint64_t NextActivationStamp() { return ++_activationCounter; }

    /// Active shots (entries may read null until the next frame's clean-up).
    const std::vector<Ref<VirtualCamera>>& Cameras() const { return _cameras; }
    /// The shot a brain would show now: highest priority, then most recently activated.
    VirtualCamera* PickLive() const;

    void OnLateFrame(Runtime& runtime) override;

private:
    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
    uint64_t _activationCounter = 0;
};

} // namespace engine
