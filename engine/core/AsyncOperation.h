#pragma once
// Progress record of a background scene load or unload.

#include <functional>
#include <vector>

namespace engine {

/// Shared between the scene manager and whoever started the operation. A load advances its
/// progress over a few frames up to 0.9 and holds there while activation is not allowed; once
/// allowed, the scene is built, progress reads 1 and IsDone() turns true.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    /// Called once on the main thread when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void()> callback) {
        if (_done)
            callback();
        else
            _completed.push_back(std::move(callback));
    }

private:
    friend class SceneManager;
    void Finish() {
        _progress = 1.0f;
        _done = true;
        auto callbacks = std::move(_completed);
        _completed.clear();
        for (auto& cb : callbacks)
            cb();
    }
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    std::vector<std::function<void()>> _completed;
};

} // namespace engine
