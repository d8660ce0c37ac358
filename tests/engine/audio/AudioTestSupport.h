#pragma once
// Helpers shared by the audio tests: synthesised tones and a private temporary folder.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr int RATE = 44100;

/// Interleaved sine samples of `seconds` at `hz` and `amplitude`, the same on every channel.
inline std::vector<float> Tone(float seconds, int channels = 1, float hz = 440.0f, float amplitude = 0.5f,
                               int rate = RATE) {
    auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        float v =
            amplitude * std::sin(6.28318530718f * hz * static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = v;
    }
    return out;
}

inline std::shared_ptr<const engine::AudioClip> ToneClip(float seconds, int channels = 1,
                                                         float amplitude = 0.5f) {
    auto samples = Tone(seconds, channels, 440.0f, amplitude);
    return engine::AudioClip::FromFloatSamples("tone", samples, channels, RATE);
}

/// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crowdrun-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr)
            _path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

} // namespace audiotest
