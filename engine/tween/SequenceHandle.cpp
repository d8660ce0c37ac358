/*
 * Forwards timeline calls to the shared sequence and returns a copy of the handle, which refers to
 * that same sequence. On an empty handle each call does nothing, so a chain still runs through.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    // The bool result is dropped here, as in Join and Insert, so a refused tween does not break
    // the chain and shows up in the log alone.
    if (_sequence)
        _sequence->Append(tween.Ptr());
    return *this;
}
SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (_sequence)
        _sequence->Join(tween.Ptr());
    return *this;
}
SequenceHandle SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) const {
    if (_sequence)
        _sequence->Insert(atSeconds, tween.Ptr());
    return *this;
}
SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (_sequence)
        _sequence->AppendInterval(seconds);
    return *this;
}
SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (_sequence)
        _sequence->PrependInterval(seconds);
    return *this;
}
SequenceHandle SequenceHandle::AppendCallback(Tween::Callback callback) const {
    if (_sequence)
        _sequence->AppendCallback(std::move(callback));
    return *this;
}
SequenceHandle SequenceHandle::InsertCallback(float atSeconds, Tween::Callback callback) const {
    if (_sequence)
        _sequence->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

} // namespace engine
