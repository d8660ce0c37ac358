/*
 * Checks the sample layout, opens the target through libsndfile in the chosen format, writes all
 * frames in one call and reports success only after closing.
 */
#include "engine/audio/SoundFileWriter.h"

#include <sndfile.h>

#include "engine/log/Log.h"

namespace engine {

bool WriteSoundFile(const std::string& path, std::span<const float> interleaved, int channels, int sampleRate,
                    SoundFileFormat format) {
    // The channel test comes first, which keeps the modulo from dividing by zero. Seven stereo
    // samples are refused as an incomplete frame; an empty span passes.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || interleaved.size() % channels != 0) {
        Log::Error("Sound file '" + path + "' not written: needs mono or stereo frames and a positive rate");
        return false;
    }
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (format) {
    case SoundFileFormat::Wav16:
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        break;
    case SoundFileFormat::WavFloat:
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        break;
    case SoundFileFormat::OggVorbis:
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        break;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        Log::Error("Sound file '" + path + "' could not be created: " + sf_strerror(nullptr));
        return false;
    }
    // Keep float input inside the integer range instead of wrapping on overshoot.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Counted in frames, not samples: 88200 stereo samples are 44100 frames.
    sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    // Closed before the check, so the handle is released on a short write too, and an error while
    // flushing still counts.
    int closeError = sf_close(file);
    if (written != frames || closeError != 0) {
        Log::Error("Sound file '" + path + "' was not written completely");
        return false;
    }
    return true;
}

} // namespace engine
