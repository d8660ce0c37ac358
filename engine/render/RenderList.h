#pragma once
// The render system's list of live components of one kind, with O(1) add and remove.

#include <vector>

namespace engine {

/// Components keep their slot in `_renderSlot` (declared by each class, which befriends this
/// template), so removal swaps the last entry into the hole without searching.
template <class T>
class RenderList {
public:
    void Add(T* item) {
        if (item->_renderSlot >= 0)
            return;
        item->_renderSlot = static_cast<int>(_items.size());
        _items.push_back(item);
    }
    void Remove(T* item) {
        int slot = item->_renderSlot;
        if (slot < 0 || slot >= static_cast<int>(_items.size()) || _items[slot] != item)
            return;
        T* last = _items.back();
        _items[slot] = last;
        last->_renderSlot = slot;
        _items.pop_back();
        item->_renderSlot = -1;
    }
    /// Forgets every entry (the components' slots are reset too).
    void Clear() {
        for (T* item : _items)
            item->_renderSlot = -1;
        _items.clear();
    }
    const std::vector<T*>& Items() const { return _items; }
    size_t Size() const { return _items.size(); }

private:
    std::vector<T*> _items;
};

} // namespace engine
