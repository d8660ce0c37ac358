#pragma once
// One loaded scene: a name, a handle and the root objects built into it.

#include <string>

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// A loaded scene. Handles are small integers that stay unique for the process, so a handle
/// kept after an unload simply finds nothing.
class Scene {
public:
    Scene(int handle, std::string name) : _handle(handle), _name(std::move(name)) {}
    int Handle() const { return _handle; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    /// The scene of objects that survive scene changes.
    bool IsPersistent() const { return _persistent; }

private:
    friend class SceneManager;
    int _handle;
    std::string _name;
    bool _loaded = false;
    bool _persistent = false;
};

} // namespace engine
