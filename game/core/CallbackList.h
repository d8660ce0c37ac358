#pragma once
// An ordered multicast list of callbacks, held as an immutable shared list so that a raise
// reads one snapshot and additions and removals are compare-and-exchange swaps.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Callback.h"

namespace game {

/// Callbacks in the order they were added; one callback may be present more than once.
/// Add and RemoveLast are safe from several threads at once (each builds a new list and
/// swaps it in with compare-and-exchange, retrying until no other update came between), so
/// no concurrent update is lost. Invoke calls the list as it was when the call began.
/// The swaps use the shared_ptr atomic functions rather than std::atomic<std::shared_ptr>:
/// this standard library's version of the latter unlocks a load with relaxed order, which
/// thread sanitizer reports as a race.
/// Every change allocates a new list: O(n) in callbacks, meant for lists changed rarely and
/// raised often.
template <class... Args>
class CallbackList {
public:
    using Entry = Callback<Args...>;
    using List = std::vector<Entry>;

    CallbackList() : _list(std::make_shared<const List>()) {}
    CallbackList(const CallbackList& other) : _list(other.Snapshot()) {}
    CallbackList& operator=(const CallbackList& other) {
        Store(other.Snapshot());
        return *this;
    }

    /// Appends `callback`.
    void Add(const Entry& callback) {
        std::shared_ptr<const List> current = Snapshot();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(callback);
            if (std::atomic_compare_exchange_weak(&_list, &current,
                                                  std::shared_ptr<const List>(std::move(next))))
                return;
        }
    }

    /// Removes the last callback equal to `callback`; false when none is equal.
    bool RemoveLast(const Entry& callback) {
        std::shared_ptr<const List> current = Snapshot();
        for (;;) {
            size_t index = current->size();
            for (size_t i = current->size(); i-- > 0;) {
                if ((*current)[i] == callback) {
                    index = i;
                    break;
                }
            }
            if (index == current->size())
                return false;
            auto next = std::make_shared<List>(*current);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(index));
            if (std::atomic_compare_exchange_weak(&_list, &current,
                                                  std::shared_ptr<const List>(std::move(next))))
                return true;
        }
    }

    /// Replaces every callback by this one.
    void Reset(const Entry& callback) { Store(std::make_shared<const List>(List{callback})); }
    void Clear() { Store(std::make_shared<const List>()); }

    /// The list as it is now; later changes never touch a snapshot already taken.
    std::shared_ptr<const List> Snapshot() const { return std::atomic_load(&_list); }
    size_t Count() const { return Snapshot()->size(); }
    bool Empty() const { return Snapshot()->empty(); }
    /// How many callbacks equal to `callback` the list holds.
    size_t CountOf(const Entry& callback) const {
        size_t n = 0;
        for (const Entry& e : *Snapshot())
            n += e == callback ? 1 : 0;
        return n;
    }

    /// Calls every callback of the list as it was at the start of the call, in order, on the
    /// caller's thread. A callback that throws stops the ones after it; the exception reaches
    /// the caller.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = Snapshot();
        for (const Entry& e : *snapshot)
            e(args...);
    }

private:
    void Store(std::shared_ptr<const List> list) { std::atomic_store(&_list, std::move(list)); }

    std::shared_ptr<const List> _list; // only touched through the atomic functions
};

} // namespace game
