#pragma once
// A list of handlers raised together, in the order they were added.

#include <functional>
#include <utility>
#include <vector>

namespace game {

/// Main thread only. An empty list raises nothing; a handler added while the list is raised
/// first runs at the next raise.
template <class... Args>
class AdEventList {
public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler handler) {
        if (handler)
            _handlers.push_back(std::move(handler));
    }
    void Raise(Args... args) const {
        std::vector<Handler> handlers = _handlers;
        for (auto& handler : handlers)
            handler(args...);
    }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<Handler> _handlers;
};

} // namespace game
