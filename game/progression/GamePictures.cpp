/*
 * Turns a resource path into a decoded image and remembers the answer in a map local to the
 * current runtime. Load answers from that map when it can; otherwise Read tries the path with
 * .svg, then .png, and its result goes into the map, null included. Errors are logged in Read
 * alone, so a repeated request for a bad path stays quiet.
 */
#include "game/progression/GamePictures.h"

#include <filesystem>
#include <map>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/image/PngFile.h"
#include "engine/image/SvgFile.h"
#include "engine/log/Log.h"

namespace game {

namespace {

// What one runtime has read, by resource path; a null entry remembers a picture that is not there.
struct GamePictureCache {
    std::map<std::string, std::shared_ptr<const engine::Image>> pictures;
};

bool IsFile(const std::optional<std::filesystem::path>& file) {
    // The error_code overload turns a failed file query into false instead of an exception.
    std::error_code ignored;
    return file.has_value() && std::filesystem::is_regular_file(*file, ignored);
}

std::shared_ptr<const engine::Image> Read(engine::Runtime& runtime, const std::string& resourcePath) {
    const engine::Resources& resources = runtime.GetResources();
    auto picture = std::make_shared<engine::Image>();
    std::string error;
    // The PNG is tried only when no SVG file exists: an SVG that is there but cannot be drawn
    // gives null even with a PNG beside it.
    if (auto svg = resources.Resolve(resourcePath, ".svg"); IsFile(svg)) {
        if (engine::SvgFile::Read(svg->string(), *picture, error))
            return picture;
        engine::Log::Error("Picture '" + resourcePath + "' cannot be drawn: " + error);
        return nullptr;
    }
    if (auto png = resources.Resolve(resourcePath, ".png"); IsFile(png)) {
        if (engine::PngFile::Read(png->string(), *picture, error))
            return picture;
        engine::Log::Error("Picture '" + resourcePath + "' cannot be read: " + error);
        return nullptr;
    }
    engine::Log::Error("Picture '" + resourcePath + "' is missing: no " + resourcePath +
                       ".svg in the assets folder");
    return nullptr;
}

} // namespace

std::shared_ptr<const engine::Image> GamePictures::Load(const std::string& resourcePath) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr || resourcePath.empty())
        return nullptr;
    auto& cache = runtime->Local<GamePictureCache>().pictures;
    // Tests for the key, not for a non-null value, so a remembered null counts as a hit.
    if (auto found = cache.find(resourcePath); found != cache.end())
        return found->second;
    std::shared_ptr<const engine::Image> picture = Read(*runtime, resourcePath);
    cache.emplace(resourcePath, picture);
    return picture;
}

} // namespace game
