#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/core/Runtime.h"

namespace engine {

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendDuration <= 0.0f)
        return 1.0f;
    return glm::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

void CameraBrain::UpdateBrain(float gameDt, float realDt) {
    VirtualCamera* pick = CameraSystem::Of(GetRuntime()).PickLive();
    if (pick == nullptr)
        return; // nothing to show: hold the last shot
    VirtualCamera* previous = _live.Get();
    if (pick != previous || !_hasOutput) {
        bool firstShot = !_hasOutput;
        if (!firstShot && blendTime > 0.0f) {
            // Blend from what is on screen: the old shot itself when it was showing cleanly and
            // is still active (it keeps moving), else the picture of this moment.
            _blendFrom = _output;
            _blendFromCamera =
                (!_blending && previous != nullptr && previous->IsActiveAndEnabled()) ? previous : nullptr;
            _blending = true;
            _blendElapsed = 0.0f;
            _blendDuration = blendTime;
        } else {
            _blending = false;
        }
        _live = pick;
        if (onLiveCameraChanged)
            onLiveCameraChanged(previous, pick);
    } else if (_blending) {
        _blendElapsed += blendInRealTime ? realDt : gameDt;
    }

    CameraState target = pick->State();
    if (_blending) {
        if (VirtualCamera* from = _blendFromCamera.Get(); from != nullptr && from->IsActiveAndEnabled())
            _blendFrom = from->State();
        else
            _blendFromCamera = nullptr; // it went away: keep its last picture
        // A tenth of a millisecond of slack: frame times summed in float fall just short.
        if (_blendElapsed >= _blendDuration - 1e-4f) {
            _blending = false;
            _blendFromCamera = nullptr;
            _output = target;
        } else {
            _output = CameraState::Mix(_blendFrom, target, EaseInOut(_blendElapsed / _blendDuration));
        }
    } else {
        _output = target;
    }
    _hasOutput = true;
    Apply();
}

void CameraBrain::Apply() {
    Transform& t = GetTransform();
    t.SetPosition(_output.position);
    t.SetRotation(_output.rotation);
    if (auto* camera = Owner().GetComponent<Camera>())
        camera->fieldOfView = _output.fieldOfView;
}

void CameraBrain::OnEnable() {
    CameraSystem::Of(GetRuntime()).Register(this);
}

void CameraBrain::OnDisable() {
    if (auto* system = GetRuntime().GetSystem<CameraSystem>())
        system->Unregister(this);
}

} // namespace engine
