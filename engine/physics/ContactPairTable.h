#pragma once
// The physics world's memory of which collider pairs touch: a flat hash table keyed by pair.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Pairs of body ids that touched in a recent step. Entries live in one dense array (swept
/// once per step) indexed by an open-addressing table; nothing allocates once the table has
/// grown to the scene's pair count. Ids come with their generation, so a pair whose body left
/// the world (and whose id was reused) is told apart from a new one.
class ContactPairTable {
public:
    struct Entry {
        uint64_t key;      // low id << 32 | high id
        uint32_t genLow;   // generation of the low id when the pair began
        uint32_t genHigh;  // generation of the high id
        uint32_t lastStep; // last step in which the pair touched
        bool trigger;      // a trigger pair (exits are reported), else a collision pair
    };

    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
    }

    /// Marks the pair as touching in `step`. Returns true when the pair is new (or its earlier
    /// entry belonged to bodies that have since left the world).
    bool Touch(uint64_t key, uint32_t genLow, uint32_t genHigh, uint32_t step, bool trigger);
    /// Marks the pair as touching in `step` if it is already here with these generations (a
    /// pair that was not tested this step but cannot have changed). Returns whether it was.
    bool Renew(uint64_t key, uint32_t genLow, uint32_t genHigh, uint32_t step);

    size_t Size() const { return _entries.size(); }
    Entry& At(size_t index) { return _entries[index]; }
    /// Removes the entry at `index`; the last entry takes its place.
    void RemoveAt(size_t index);
    void Clear();

private:
    static uint64_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return key;
    }
    size_t FindBucket(uint64_t key) const; // bucket holding key, or the empty bucket ending its chain
    void EraseBucket(size_t bucket);
    void Grow();

    std::vector<Entry> _entries;
    std::vector<uint32_t> _buckets; // dense index + 1; 0 = empty
};

} // namespace engine
