#pragma once
// A list of listeners a widget calls (a button's click, a toggle's or slider's new value).

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

/// Listeners run in the order they were added. Adding or removing listeners from inside a
/// listener is safe: the call walks a copy taken when it started.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        _listeners.push_back({_nextId, std::move(fn)});
        return _nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = _listeners;
        for (const auto& e : snapshot)
            if (e.fn)
                e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace engine::ui
