#pragma once
// Easing curves of the tween service: map normalised time to normalised progress.

namespace engine {

/// The usual easing curves. Every curve maps 0 to 0 and 1 to 1; the Back and Elastic curves
/// overshoot in between. The tween default is OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// Progress of `ease` at normalised time `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

/// Readable name ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);

} // namespace engine
