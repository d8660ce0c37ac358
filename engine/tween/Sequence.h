#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

/// Tweens placed on a timeline (seconds from the sequence's start): Append puts one after
/// everything so far, Join starts one with the last tween or callback added, Insert puts one at
/// a given time. Intervals add empty time; callbacks fire when the playhead passes them (in
/// either direction, so a yoyo loop fires them on the way back too). A nested tween starts,
/// i.e. reads its start value, when the playhead first reaches it, so consecutive moves of one
/// object chain from each other's end. The timeline is built before the sequence first plays;
/// a sequence can loop (Incremental acts as Restart) and be nested in another sequence.
class Sequence final : public Tween {
public:
    Sequence() = default;

    bool Append(const std::shared_ptr<Tween>& tween);
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(float atSeconds, const std::shared_ptr<Tween>& tween);
    void AppendInterval(float seconds);
    /// Shifts everything added so far later by `seconds`.
    void PrependInterval(float seconds);
    void AppendCallback(Callback callback);
    void InsertCallback(float atSeconds, Callback callback);

    size_t ItemCount() const { return _items.size(); }

protected:
    double LoopDuration() const override { return _duration; }
    bool Startup() override { return true; }
    void Render(double from, double to, int loop, bool fromInclusive, bool callbacks) override;
    bool TargetsAlive() const override;

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<Tween> tween; // null for a callback
        Callback callback;
    };
    bool CanEdit(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(double at, std::shared_ptr<Tween> tween, Callback callback);

    std::vector<Item> _items; // kept sorted by time, insertion order among equals
    double _duration = 0.0;
    double _lastStart = 0.0;
};

} // namespace engine
