#pragma once
// Turns finger drags into the crowd's per-frame sideways steering value.

#include "engine/core/Component.h"

namespace engine {
class TouchInput;
struct Finger;
} // namespace engine

namespace game {

/// One per play scene. Listens to the touch input service from its first active frame until it
/// is destroyed. A finger that goes down on the user interface neither starts the level nor
/// steers; dragging over the interface keeps the last value. A finger already held when it
/// starts listening counts as touching.
class InputManager : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    /// Last sideways drag in tenths of the screen width per frame.
    float GetHorizontalInputValue() const { return _horizontalInputValue; }
    bool GetIfFingerTouching() const { return _isFingerTouching; }

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

    float _horizontalInputValue = 0.0f;
    float _verticleInputValue = 0.0f;
    bool _isFingerTouching = false;
    engine::TouchInput* _input = nullptr; // a runtime system: lives as long as the runtime
    int _listenerIds[3] = {0, 0, 0};
};

} // namespace game
