#pragma once
// A tween of one value read and written through a getter and a setter (float, vec2, vec3,
// colour or rotation).

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenMath.h"

namespace engine {

/// Animates a value from what `getter` returns when the tween starts (after its delay) to the
/// end value, writing every frame through `setter`. A `Shape` replaces the plain interpolation
/// for jumps and punches: it gets the loop's start and end values, the loop's normalised time
/// t in [0, 1] (not eased) and the ease, and returns the value to write.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Shape = std::function<T(const T& start, const T& end, float t, Ease ease)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration, Shape shape = {})
        : _getter(std::move(getter)), _setter(std::move(setter)), _endParam(endValue), _end(endValue),
          _duration(duration > 0.0f ? duration : 0.0f), _shape(std::move(shape)) {}

    /// The value read when the tween started.
    const T& StartValue() const { return _start; }
    /// The end value, resolved against the start value for relative tweens once started.
    const T& EndValue() const { return _end; }

protected:
    double LoopDuration() const override { return _duration; }

    bool Startup() override {
        if (!_getter || !_setter)
            return false;
        _start = _getter();
        _end = IsRelative() ? tweenmath::Add(_start, _endParam) : _endParam;
        return true;
    }

    void Render(double /*from*/, double to, int loop, bool /*fromInclusive*/, bool /*callbacks*/) override {
        if (!TargetsAlive()) {
            MarkLost();
            return;
        }
        float t = _duration > 0.0f ? static_cast<float>(to / _duration) : 1.0f;
        T start = _start;
        T end = _end;
        if (GetLoopType() == LoopType::Incremental && loop > 0) {
            T offset = tweenmath::Repeat(tweenmath::Delta(_start, _end), loop);
            start = tweenmath::Add(start, offset);
            end = tweenmath::Add(end, offset);
        }
        if (_shape)
            _setter(_shape(start, end, t, GetEase()));
        else
            _setter(tweenmath::Lerp(start, end, EaseValue(GetEase(), t)));
    }

private:
    Getter _getter;
    Setter _setter;
    T _endParam;
    T _start{};
    T _end;
    float _duration;
    Shape _shape;
};

} // namespace engine
