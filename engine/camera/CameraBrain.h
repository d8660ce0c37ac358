#pragma once
// Drives the real camera from the live virtual camera and blends when the live one changes.

#include <functional>

#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

/// Put it on the object with the engine Camera. Every frame, after all shots have moved
/// (CameraSystem, after LateUpdate), it picks the live shot (highest priority among active
/// ones; the most recently activated wins ties) and copies its position, rotation and field of
/// view onto its object and Camera. When the live shot changes it blends from what the camera
/// showed (a shot that is still active keeps moving during the blend; an interrupted blend
/// starts from the mixed state of that moment) to the new shot over `blendTime` seconds with
/// an ease in-out curve, then follows the new shot exactly. The first shot ever is a cut.
/// With no active shot the camera stays where it is.
class CameraBrain : public Component {
public:
    float blendTime = 2.0f; ///< seconds; 0 cuts
    /// Blend on unscaled time, so a paused game (time scale 0) still finishes a blend.
    bool blendInRealTime = false;
    /// Called when the live shot changes: (previous or null, new).
    std::function<void(VirtualCamera* from, VirtualCamera* to)> onLiveCameraChanged;

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    /// Fraction of the blend's time spent, 1 when not blending.
    float BlendProgress() const;
    /// What the camera shows this frame.
    const CameraState& Output() const { return _output; }

    /// Picks the live shot and places the camera; CameraSystem calls it once per frame.
    void UpdateBrain(float gameDt, float realDt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    Ref<VirtualCamera> _live;
    bool _hasOutput = false;
    CameraState _output;
    bool _blending = false;
    Ref<VirtualCamera> _blendFromCamera; // still moving while active, else frozen at _blendFrom
    CameraState _blendFrom;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};

} // namespace engine
