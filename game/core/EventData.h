#pragma once
// What a scene object does when a named event is announced: the event's name, a theme and
// the actions configured on the object.

#include <functional>
#include <string>
#include <vector>

namespace game {

/// Plain record held by the theme-switch components; `even` is the list of actions set up
/// on the object when its scene is built, run in order by Invoke.
struct EventData {
    std::string name;
    std::string theme;
    std::vector<std::function<void()>> even;

    /// Runs every action of `even` in order; an empty action is skipped.
    void Invoke() const {
        for (const auto& action : even)
            if (action)
                action();
    }
};

} // namespace game
