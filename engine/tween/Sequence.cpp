/*
 * Builds a timeline of tweens and callbacks, then plays it by seeking each child to its own local
 * time. The adding calls check that editing is still allowed, work out a start time and pass it to
 * Place, which keeps the items sorted and the duration up to date. `_duration` is where the next
 * appended item goes and `_lastStart` is where a joined one goes. Once playing, Render receives
 * stretches of time from the base class and walks the items.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace engine {

bool Sequence::CanEdit(const char* what) const {
    if (IsStarted() || !IsActive()) {
        Log::Error(std::string("Sequence: ") + what + " after the sequence started is ignored");
        return false;
    }
    return true;
}

// Makes every check before changing the tween, so a refused one keeps its parent and loop count.
bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!CanEdit("adding a tween"))
        return false;
    if (!tween) {
        Log::Error("Sequence: cannot add an empty tween");
        return false;
    }
    if (tween->IsNested() || tween->IsStarted() || !tween->IsActive()) {
        Log::Error("Sequence: a tween that is nested, started or ended cannot be added");
        return false;
    }
    // The outermost sequence has no parent and passes the nesting check above, so walking up the
    // chain is what stops a cycle.
    for (const Tween* p = this; p != nullptr; p = p->_parent)
        if (p == tween.get()) {
            Log::Error("Sequence: a sequence cannot contain itself");
            return false;
        }
    tween->_parent = this;
    if (tween->_loops < 0) {
        Log::Warning("Sequence: a nested tween cannot loop forever; it plays once");
        tween->_loops = 1;
    }
    return true;
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween, Callback callback) {
    Item item;
    item.at = std::max(0.0, at);
    // The span is read here because the next line moves the pointer away.
    double end = item.at + (tween ? tween->Span() : 0.0);
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    // Finds the first item later than the new one, so items with equal times keep their insertion
    // order, which Render relies on.
    auto pos = std::upper_bound(_items.begin(), _items.end(), item.at,
                                [](double t, const Item& i) { return t < i.at; });
    _items.insert(pos, std::move(item));
    // An insert may end before the timeline does: 1 s placed at 2 in a 5 s sequence leaves 5.
    _duration = std::max(_duration, end);
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween))
        return false;
    // Must be saved before Place extends `_duration`. Appending 1 s to a 2 s timeline sets 2 here
    // and 3 there, and a following Join starts at 2.
    _lastStart = _duration;
    Place(_duration, tween, {});
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween))
        return false;
    Place(_lastStart, tween, {});
    return true;
}

bool Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween))
        return false;
    _lastStart = std::max(0.0f, atSeconds);
    Place(_lastStart, tween, {});
    return true;
}

void Sequence::AppendInterval(float seconds) {
    // `_lastStart` stays put, so a Join after an interval still lines up with the last item, not
    // with the end of the gap.
    if (CanEdit("adding an interval"))
        _duration += std::max(0.0f, seconds);
}

void Sequence::PrependInterval(float seconds) {
    if (!CanEdit("prepending an interval"))
        return;
    double s = std::max(0.0f, seconds);
    // All items shift by the same amount, so the order holds without sorting again.
    for (auto& item : _items)
        item.at += s;
    _duration += s;
    _lastStart += s;
}

void Sequence::AppendCallback(Callback callback) {
    if (!CanEdit("adding a callback"))
        return;
    _lastStart = _duration;
    Place(_duration, nullptr, std::move(callback));
}

void Sequence::InsertCallback(float atSeconds, Callback callback) {
    if (!CanEdit("adding a callback"))
        return;
    _lastStart = std::max(0.0f, atSeconds);
    Place(_lastStart, nullptr, std::move(callback));
}

// One dead target in a child, at any depth of nesting, counts for the whole sequence.
bool Sequence::TargetsAlive() const {
    if (!Tween::TargetsAlive())
        return false;
    for (auto& item : _items)
        if (item.tween && !item.tween->TargetsAlive())
            return false;
    return true;
}

void Sequence::Render(double from, double to, int /*loop*/, bool fromInclusive, bool callbacks) {
    // Forward, items are shown in timeline order so that a later tween of the same property
    // writes last; backward, in reverse order for the same reason.
    bool forward = to >= from;
    size_t n = _items.size();
    for (size_t k = 0; k < n; ++k) {
        // Tested for each item, since a callback run in the previous round may have killed the
        // sequence.
        if (!IsActive() || Lost())
            return;
        Item& item = _items[forward ? k : n - 1 - k];
        if (!item.tween) {
            // The start is left out and the end included, so adjoining stretches fire a callback
            // once: at time 2 it fires in 1 to 2 but not in 2 to 3. `fromInclusive` adds the start
            // when playback begins there.
            bool passed = forward ? (item.at > from || (fromInclusive && item.at == from)) && item.at <= to
                                  : (item.at < from || (fromInclusive && item.at == from)) && item.at >= to;
            if (passed && callbacks && item.callback)
                Invoke(item.callback);
            continue;
        }
        // A child not yet reached stays untouched, so it does not read its start value early. One
        // already started is held at 0, which puts it back at its beginning when playing in
        // reverse.
        double local = to - item.at;
        if (local < 0.0 && !item.tween->IsStarted())
            continue;
        item.tween->SeekNested(std::max(0.0, local), callbacks);
        if (item.tween->Lost()) {
            MarkLost();
            return;
        }
    }
}

} // namespace engine
