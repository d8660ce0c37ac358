#pragma once
// Game resources by path ("LevelData2/StageData_Lv_3", "LevelObjects/Gate"): JSON data files
// under the assets folder, registered object templates, and typed loaders for other assets.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Runtime;
class Transform;

/// Resource paths are relative, '/'-separated and carry no extension; they must stay inside
/// the assets folder (no "..", no absolute paths, no backslashes), which is checked lexically
/// and again after symbolic links are resolved. Besides the main assets folder there may be
/// more folders (a build's generated assets): a file is taken from the first folder, in order,
/// that holds it, and must stay inside that folder. Templates ("prefabs") are C++ factories
/// registered under a path, so nothing here parses code. Every failure logs one error naming
/// the path and returns an empty value. Main thread only.
class Resources {
public:
    /// Builds the template's root object (and its children) and returns the root; it runs
    /// with Awake suspended, so it may set every field before any Awake.
    using TemplateFactory = std::function<GameObject*(Runtime& runtime)>;
    /// Reads the file `file` of resource `path` into a T; null when it cannot (after logging).
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string_view path)>;

    /// Assets come from `assetsDirectory` (the runtime passes RuntimeOptions::assetsFolder).
    Resources(Runtime& runtime, std::filesystem::path assetsDirectory);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// The main assets folder (the first searched).
    const std::filesystem::path& AssetsDirectory() const { return _assetsDirectories.front(); }
    /// Every folder searched, main folder first.
    const std::vector<std::filesystem::path>& AssetsDirectories() const { return _assetsDirectories; }
    /// Switches to `directory` as the only assets folder (tests, tools) and forgets every
    /// cached asset.
    void SetAssetsDirectory(std::filesystem::path directory);
    /// Searches `directory` too, after the folders already known, for resources they lack.
    void AddAssetsDirectory(std::filesystem::path directory);

    // --- JSON data --------------------------------------------------------------------------
    /// Reads and parses `<assets>/<path>.json` afresh. Empty when the path is rejected, the file
    /// is missing (one error naming the path) or malformed (the path and the parser's reason).
    std::optional<nlohmann::json> LoadJson(std::string_view path) const;
    /// Whether `<assets>/<path>.json` exists (a rejected path does not, and logs).
    bool HasJson(std::string_view path) const;

    // --- Templates --------------------------------------------------------------------------
    /// Registers (or replaces) the template at `path`.
    void RegisterTemplate(const std::string& path, TemplateFactory factory);
    bool HasTemplate(std::string_view path) const;
    /// Builds a copy of the template with the pose its factory gave it, as a child of
    /// `parent` (that pose then being local) or as a root of the scene being built / the active
    /// scene. Awake of the new components runs once the copy is placed. Null, with an error,
    /// for an unknown path or a failing factory.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    /// Same, then puts the copy at the world `position` and `rotation`.
    GameObject* Instantiate(std::string_view path, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Builds a copy as a child of `parent` at `localPosition` there (keeping the rest of the
    /// template's pose), placed before its components wake: colliders join the physics world
    /// where the copy stands, not at the template's spot among every other copy.
    GameObject* InstantiateAt(std::string_view path, const glm::vec3& localPosition, Transform& parent);

    // --- Other assets -----------------------------------------------------------------------
    /// Registers the loader of type T for files `<assets>/<path><extension>` (".json", ".wav").
    template <class T>
    void RegisterLoader(std::string extension, Loader<T> loader) {
        _loaders[std::type_index(typeid(T))] = {
            std::move(extension),
            [loader = std::move(loader)](const std::filesystem::path& file, std::string_view path)
                -> std::shared_ptr<const void> { return loader(file, path); }};
    }
    /// The asset of type T at `path`, loaded once and then shared from the cache. Null, with one
    /// error, when no loader is registered for T, the path is rejected, the file is missing or
    /// the loader fails (failures are not cached). nlohmann::json has a built-in loader.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), path));
    }
    /// Forgets every cached asset (the next Load reads the file again).
    void ClearCache() { _cache.clear(); }

    /// The file for `path` + `extension` in the first assets folder that holds it (the main
    /// folder's file when none does); empty (one error logged) when the path is not a plain
    /// relative path that stays inside the folder.
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension) const;

private:
    struct ErasedLoader {
        std::string extension;
        std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string_view)> load;
    };
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
    GameObject* Build(std::string_view path, Transform* parent, const glm::vec3* position,
                      const glm::quat* rotation, const glm::vec3* localPosition = nullptr);

    Runtime& _runtime;
    std::vector<std::filesystem::path> _assetsDirectories; // never empty
    std::map<std::string, TemplateFactory, std::less<>> _templates;
    std::map<std::type_index, ErasedLoader> _loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _cache;
};

} // namespace engine
