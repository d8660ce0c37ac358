/*
 * Forwards fluent options and control calls to the shared tween, and does nothing when the handle
 * holds none. The handle keeps no state beyond the pointer, so copies of it act on the same tween.
 * Option calls return a copy of the handle, which is what lets them chain; control calls return
 * nothing and so end a chain.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (_tween)
        _tween->SetEase(ease);
    return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (_tween)
        _tween->SetDelay(seconds);
    return *this;
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (_tween)
        _tween->SetLoops(loops, type);
    return *this;
}
TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (_tween)
        _tween->SetRelative(relative);
    return *this;
}
TweenHandle TweenHandle::SetRealTime(bool realTime) const {
    if (_tween)
        _tween->SetRealTime(realTime);
    return *this;
}
TweenHandle TweenHandle::SetTarget(const Object* target) const {
    if (_tween)
        _tween->SetTarget(target);
    return *this;
}
// A pointer to a class derived from Object picks the other overload, as C++ prefers that
// conversion to void*. If the class is merely forward-declared at the call, the pointer lands here
// and liveness is not tracked.
TweenHandle TweenHandle::SetTarget(const void* id) const {
    if (_tween)
        _tween->SetTarget(id);
    return *this;
}
TweenHandle TweenHandle::SetId(std::string id) const {
    if (_tween)
        _tween->SetId(std::move(id));
    return *this;
}
// An event has one slot, so OnStart(a).OnStart(b) runs b alone.
TweenHandle TweenHandle::OnStart(Tween::Callback fn) const {
    if (_tween)
        _tween->SetOnStart(std::move(fn));
    return *this;
}
TweenHandle TweenHandle::OnUpdate(Tween::Callback fn) const {
    if (_tween)
        _tween->SetOnUpdate(std::move(fn));
    return *this;
}
TweenHandle TweenHandle::OnStepComplete(Tween::Callback fn) const {
    if (_tween)
        _tween->SetOnStepComplete(std::move(fn));
    return *this;
}
TweenHandle TweenHandle::OnComplete(Tween::Callback fn) const {
    if (_tween)
        _tween->SetOnComplete(std::move(fn));
    return *this;
}
TweenHandle TweenHandle::OnKill(Tween::Callback fn) const {
    if (_tween)
        _tween->SetOnKill(std::move(fn));
    return *this;
}

void TweenHandle::Pause() const {
    if (_tween)
        _tween->Pause();
}
void TweenHandle::Play() const {
    if (_tween)
        _tween->Play();
}
void TweenHandle::Complete() const {
    if (_tween)
        _tween->Complete();
}
void TweenHandle::Kill(bool complete) const {
    if (_tween)
        _tween->Kill(complete);
}

} // namespace engine
