#pragma once
// A list of the transforms that moved themselves since it was last cleared.

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

/// The transforms joined to it (Transform::SetJournal) that changed their own local values or
/// their parent since the journal was last cleared, each entered once, at its first such change,
/// with the tag it was joined with. An ancestor's change enters nobody: a system that mirrors
/// transforms in their parents' frames (the physics world's crowd bodies, by the thousand) reads
/// this list instead of looking at every transform it mirrors. While paused (the system writing
/// its own results back) nothing is entered. Main thread only, like the transforms. A journal
/// outlives the transforms joined to it, or they leave it first (SetJournal(nullptr)); a
/// transform destroyed while joined leaves by itself.
class TransformJournal {
public:
    struct Entry {
        Transform* transform; // null once the transform left the journal
        uint32_t tag;
    };

    TransformJournal() = default;
    TransformJournal(const TransformJournal&) = delete;
    TransformJournal& operator=(const TransformJournal&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    /// Starts a new list: every joined transform is entered again at its next change.
    void Clear();
    void SetPaused(bool paused) { _paused = paused; }

private:
    friend class Transform;
    /// Called by a joined transform at each change of its own.
    void Note(Transform& transform, uint64_t& mark, uint32_t tag) {
        if (_paused || mark == _epoch)
            return;
        mark = _epoch;
        _entries.push_back({&transform, tag});
    }
    /// A transform leaving: its entry (if any) is blanked, so that the list never names a
    /// transform that is gone, and the indices of the others stay.
    void Forget(const Transform& transform, uint64_t& mark);

    std::vector<Entry> _entries;
    uint64_t _epoch = 1; // marks of this list's entries; 64 bits never wrap
    bool _paused = false;
};

} // namespace engine
