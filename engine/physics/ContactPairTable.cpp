/*
 * Remembers touching pairs in a dense array, with a linear-probing table of indices to find them
 * by key. Touch adds or refreshes a pair and Renew only refreshes one; both stamp the step, so a
 * sweep over the array can tell which pairs have gone quiet. Every change to an entry's index must
 * be mirrored in its bucket.
 */
#include "engine/physics/ContactPairTable.h"

namespace engine {

// Needs a non-empty table whose size is a power of two, for the mask, and at least one empty
// bucket, or the search for an absent key would not end.
size_t ContactPairTable::FindBucket(uint64_t key) const {
    const size_t mask = _buckets.size() - 1;
    size_t b = Hash(key) & mask;
    while (_buckets[b] != 0 && _entries[_buckets[b] - 1].key != key)
        b = (b + 1) & mask;
    return b;
}

void ContactPairTable::Grow() {
    size_t capacity = _buckets.empty() ? 64 : _buckets.size() * 2;
    _buckets.assign(capacity, 0);
    const size_t mask = capacity - 1;
    // Keys in the array are unique, so reinserting needs only a free bucket and no key comparison.
    for (size_t i = 0; i < _entries.size(); ++i) {
        size_t b = Hash(_entries[i].key) & mask;
        while (_buckets[b] != 0)
            b = (b + 1) & mask;
        _buckets[b] = static_cast<uint32_t>(i + 1);
    }
}

bool ContactPairTable::Touch(uint64_t key, uint32_t genLow, uint32_t genHigh, uint32_t step, bool trigger) {
    // Keeps the table at most half full: with 64 buckets, a call made at 32 entries doubles it to
    // 128. This comes before FindBucket because growing moves the buckets.
    if ((_entries.size() + 1) * 2 > _buckets.size())
        Grow();
    size_t b = FindBucket(key);
    if (_buckets[b] != 0) {
        Entry& e = _entries[_buckets[b] - 1];
        // Same ids with another generation mean a reused id: the old entry is taken over and
        // reported as new.
        bool fresh = e.genLow != genLow || e.genHigh != genHigh;
        e.genLow = genLow;
        e.genHigh = genHigh;
        e.lastStep = step;
        e.trigger = trigger;
        return fresh;
    }
    _entries.push_back({key, genLow, genHigh, step, trigger});
    _buckets[b] = static_cast<uint32_t>(_entries.size());
    return true;
}

bool ContactPairTable::Renew(uint64_t key, uint32_t genLow, uint32_t genHigh, uint32_t step) {
    if (_buckets.empty())
        return false;
    const size_t b = FindBucket(key);
    if (_buckets[b] == 0)
        return false;
    Entry& e = _entries[_buckets[b] - 1];
    if (e.genLow != genLow || e.genHigh != genHigh)
        return false;
    e.lastStep = step;
    return true;
}

// Backward-shift deletion keeps every probe chain unbroken without tombstones.
void ContactPairTable::EraseBucket(size_t bucket) {
    const size_t mask = _buckets.size() - 1;
    size_t i = bucket;
    size_t j = bucket;
    for (;;) {
        j = (j + 1) & mask;
        if (_buckets[j] == 0)
            break;
        size_t home = Hash(_entries[_buckets[j] - 1].key) & mask;
        // An entry may fill the hole at i unless its home lies after i, up to j, counting round
        // the wrap. With i = 5 and j = 7, home 6 stays but home 4 moves to 5.
        bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays)
            continue;
        _buckets[i] = _buckets[j];
        i = j;
    }
    _buckets[i] = 0;
}

void ContactPairTable::RemoveAt(size_t index) {
    // The bucket goes first, while the array still holds the keys that probing reads.
    EraseBucket(FindBucket(_entries[index].key));
    size_t last = _entries.size() - 1;
    if (index != last) {
        _entries[index] = _entries[last];
        // The last entry's bucket still points at the old position, which stays readable until
        // pop_back.
        _buckets[FindBucket(_entries[index].key)] = static_cast<uint32_t>(index + 1);
    }
    _entries.pop_back();
}

void ContactPairTable::Clear() {
    _entries.clear();
    _buckets.assign(_buckets.size(), 0);
}

} // namespace engine
