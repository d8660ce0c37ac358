#pragma once
// Runs every active tween once per frame. (Filled in by the tween service.)

namespace engine {

class TweenManager {
public:
    /// Advances tweens by scaled `dt` and, for real-time tweens, `unscaledDt` seconds.
    void Update(float dt, float unscaledDt);
};

} // namespace engine
