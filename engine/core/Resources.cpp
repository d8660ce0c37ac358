/*
 * Turns resource paths into parsed files, cached assets and built object copies. File requests go
 * through Resolve, which checks the path and picks a folder; the caller then tests that the result
 * is a regular file. LoadJson parses anew on each call, while LoadErased, behind the typed Load,
 * looks in the cache first. The Instantiate forms share Build, which runs a registered factory and
 * places the result while Awake is suspended. Changing the folder list empties the cache, since
 * its keys do not name a folder.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Parses a JSON file; the error names the resource path and the parser's reason.
std::shared_ptr<nlohmann::json> ReadJsonFile(const fs::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resource '" + std::string(path) + "' could not be opened");
        return nullptr;
    }
    // An empty file gives an empty string here, which the parser rejects, so it is logged as
    // invalid JSON.
    std::stringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::parse_error& ex) {
        Log::Error("Resource '" + std::string(path) + "' is not valid JSON: " + ex.what());
        return nullptr;
    }
}

// Compares whole elements of the two resolved paths, so a sibling with the same prefix does not
// pass: for root /a/assets and file /a/assets2/x.json the walk stops at 'assets' against
// 'assets2', before the root's end. weakly_canonical accepts a file that does not exist, which
// lets Resolve name a missing one. A failure to resolve counts as outside.
bool IsInside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    auto [rootEnd, fileIt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    // weakly_canonical may leave a trailing empty element on a directory path.
    return rootEnd == realRoot.end() || (std::next(rootEnd) == realRoot.end() && rootEnd->empty());
}

} // namespace

Resources::Resources(Runtime& runtime, fs::path assetsDirectory)
    : _runtime(runtime), _assetsDirectories{std::move(assetsDirectory)} {
    RegisterLoader<nlohmann::json>(".json", ReadJsonFile);
}

Resources::~Resources() = default;

void Resources::SetAssetsDirectory(fs::path directory) {
    _assetsDirectories.assign(1, std::move(directory));
    _cache.clear();
}

void Resources::AddAssetsDirectory(fs::path directory) {
    _assetsDirectories.push_back(std::move(directory));
    _cache.clear();
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::string_view extension) const {
    const std::string shown(path);
    auto reject = [&shown](const char* why) -> std::optional<fs::path> {
        Log::Error("Resource path '" + shown + "' rejected: " + why);
        return std::nullopt;
    };
    if (path.empty())
        return reject("empty");
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return reject("only '/' separates folders");
    fs::path relative(shown);
    // has_root_path also catches Windows forms such as 'C:x' or '/x', which are not absolute there
    // but could replace part of the root when joined to it.
    if (relative.is_absolute() || relative.has_root_path())
        return reject("absolute paths are not resources");
    // Elements are compared whole: 'a/../b' is refused although it would end up inside, while
    // 'a..b' passes as a plain name.
    for (const fs::path& part : relative)
        if (part == "..")
            return reject("it leaves the assets folder");
    // The extension is appended as text instead of replacing one, so 'Stage.v2' becomes
    // 'Stage.v2.json'.
    const std::string name = shown + std::string(extension);
    std::optional<fs::path> inMain;
    for (const fs::path& root : _assetsDirectories) {
        fs::path file = root / name;
        // A link that leads out of its folder is refused, even when a later folder holds the
        // file: the path is either a resource of every folder or of none.
        if (!IsInside(file, root))
            return reject("it leaves the assets folder");
        std::error_code ec;
        if (fs::exists(file, ec))
            return file;
        // Remembers the main folder's candidate, so that a resource found nowhere still gives the
        // caller a path for its 'not found' message. A returned path therefore does not prove that
        // the file exists.
        if (!inMain)
            inMain = std::move(file);
    }
    return inMain;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) const {
    std::optional<fs::path> file = Resolve(path, ".json");
    if (!file)
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        Log::Error("Resource '" + std::string(path) + "' not found (" + file->string() + ")");
        return std::nullopt;
    }
    std::shared_ptr<nlohmann::json> json = ReadJsonFile(*file, path);
    if (!json)
        return std::nullopt;
    return std::move(*json);
}

bool Resources::HasJson(std::string_view path) const {
    std::optional<fs::path> file = Resolve(path, ".json");
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, std::string_view path) {
    auto loader = _loaders.find(type);
    if (loader == _loaders.end()) {
        Log::Error("Resource '" + std::string(path) + "': no loader for " + type.name());
        return nullptr;
    }
    auto key = std::make_pair(type, std::string(path));
    // A hit returns before the path is resolved, so a file changed on disk goes unnoticed until
    // the cache is cleared.
    if (auto cached = _cache.find(key); cached != _cache.end())
        return cached->second;
    std::optional<fs::path> file = Resolve(path, loader->second.extension);
    if (!file)
        return nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        Log::Error("Resource '" + std::string(path) + "' not found (" + file->string() + ")");
        return nullptr;
    }
    std::shared_ptr<const void> asset;
    try {
        asset = loader->second.load(*file, path);
    } catch (const std::exception& ex) {
        Log::Error("Resource '" + std::string(path) + "' failed to load: " + ex.what());
        return nullptr;
    }
    // A null asset is passed on but not stored, so the next request tries the file again.
    if (asset)
        _cache.emplace(std::move(key), asset);
    return asset;
}

void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    _templates[path] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) const {
    return _templates.find(path) != _templates.end();
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    return Build(path, parent, nullptr, nullptr);
}

GameObject* Resources::Instantiate(std::string_view path, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    return Build(path, parent, &position, &rotation);
}

GameObject* Resources::InstantiateAt(std::string_view path, const glm::vec3& localPosition, Transform& parent) {
    return Build(path, &parent, nullptr, nullptr, &localPosition);
}

// A null position, rotation or localPosition leaves that part of the pose as the factory set it.
// Every return after SuspendAwake is preceded by ResumeAwake, a pairing that a new early return
// must keep.
GameObject* Resources::Build(std::string_view path, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation, const glm::vec3* localPosition) {
    auto it = _templates.find(path);
    if (it == _templates.end()) {
        Log::Error("Template '" + std::string(path) + "' is not registered");
        return nullptr;
    }
    TemplateFactory factory = it->second; // the factory may register templates itself
    World& world = _runtime.GetWorld();
    world.SuspendAwake();
    GameObject* root = nullptr;
    try {
        root = factory(_runtime);
    } catch (const std::exception& ex) {
        Log::Exception("Template '" + std::string(path) + "' failed to build: " + ex.what());
        root = nullptr;
    }
    if (root == nullptr) {
        world.ResumeAwake();
        Log::Error("Template '" + std::string(path) + "' built no object");
        return nullptr;
    }
    Transform& t = root->GetTransform();
    // Parenting comes first because the world position and rotation must be applied under the
    // final parent; set earlier, they would turn into local values here.
    if (parent != nullptr)
        t.SetParent(parent, false);
    if (position != nullptr)
        t.SetPosition(*position);
    if (rotation != nullptr)
        t.SetRotation(*rotation);
    if (localPosition != nullptr)
        t.SetLocalPosition(*localPosition);
    world.ResumeAwake();
    return root;
}

} // namespace engine
