#pragma once
// Handle to a Sequence: the timeline-building calls on top of the usual tween handle.

#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// Builds a sequence's timeline (seconds); each call returns the handle so calls chain:
///   auto s = Tweens::Sequence();
///   s.AppendInterval(0.5f).Append(Tweens::DOLocalMove(t, b, 1)).AppendCallback([] { ... });
///   s.SetLoops(-1, LoopType::Yoyo);
/// The option setters inherited from TweenHandle return a plain TweenHandle, so build the
/// timeline first. Adding a tween that already started, or is in another sequence, logs an
/// error and leaves the sequence as it was.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<Sequence> sequence)
        : TweenHandle(sequence), _sequence(std::move(sequence)) {}

    SequenceHandle Append(const TweenHandle& tween) const;
    /// Starts `tween` together with the last tween or callback added.
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Insert(float atSeconds, const TweenHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(Tween::Callback callback) const;
    SequenceHandle InsertCallback(float atSeconds, Tween::Callback callback) const;

    Sequence* GetSequence() const { return _sequence.get(); }

private:
    std::shared_ptr<Sequence> _sequence;
};

} // namespace engine
