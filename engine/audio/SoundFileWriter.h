#pragma once
// Writes synthesised sounds to WAV or OGG Vorbis files (asset generators and tests).

#include <span>
#include <string>

namespace engine {

enum class SoundFileFormat {
    Wav16,     ///< RIFF WAVE, 16-bit PCM
    WavFloat,  ///< RIFF WAVE, 32-bit float
    OggVorbis, ///< OGG container, Vorbis codec (lossy; lengths are kept to the sample)
};

/// Writes interleaved float samples in [-1, 1] (`channels` of 1 or 2, `sampleRate` in Hz) to
/// `path`, replacing any file there. Returns false and logs an error naming the file on failure.
bool WriteSoundFile(const std::string& path, std::span<const float> interleaved, int channels, int sampleRate,
                    SoundFileFormat format);

} // namespace engine
