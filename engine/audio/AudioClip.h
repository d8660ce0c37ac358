#pragma once
// A sound decoded to 16-bit PCM in memory (mono or stereo), ready to hand to the audio device.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An immutable decoded sound. Clips are shared: sources, one-shot voices and caches hold a
/// `std::shared_ptr<const AudioClip>`, and the audio device keeps one OpenAL buffer per live
/// clip. Every loader logs one error naming the sound and returns null when it cannot make a
/// clip; a null clip plays nothing wherever a clip is expected.
class AudioClip {
public:
    /// Reads a WAV, OGG Vorbis, FLAC (anything libsndfile reads) file; the clip is called
    /// `name`, or by its path when `name` is empty. Allocates the whole decoded sound; O(length).
    static std::shared_ptr<const AudioClip> LoadFile(const std::string& path, std::string name = {});
    /// Decodes an encoded file image held in memory; `name` is used in messages.
    static std::shared_ptr<const AudioClip> LoadMemory(std::string name, std::span<const std::byte> data);
    /// Wraps interleaved 16-bit samples (`channels` of 1 or 2, `sampleRate` in Hz).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<int16_t> interleaved,
                                                        int channels, int sampleRate);
    /// Converts interleaved float samples in [-1, 1] (values outside are clipped).
    static std::shared_ptr<const AudioClip>
    FromFloatSamples(std::string name, std::span<const float> interleaved, int channels, int sampleRate);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    /// Samples per second per channel.
    int SampleRate() const { return _sampleRate; }
    /// Sample frames (one sample per channel each).
    int64_t Frames() const { return static_cast<int64_t>(_samples.size()) / _channels; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / _sampleRate); }
    bool IsEmpty() const { return _samples.empty(); }
    /// Interleaved samples, `Frames() * Channels()` of them.
    const std::vector<int16_t>& Samples() const { return _samples; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
        : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    }

    std::string _name;
    std::vector<int16_t> _samples;
    int _channels;
    int _sampleRate;
};

} // namespace engine
