#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace engine {

void RegisterAudioClipLoader(Resources& resources, std::string extension) {
    // typeid ignores const, so Load<AudioClip> finds this loader.
    resources.RegisterLoader<const AudioClip>(
        std::move(extension), [](const std::filesystem::path& file, std::string_view path) {
            return AudioClip::LoadFile(file.string(), std::string(path));
        });
}

} // namespace engine
