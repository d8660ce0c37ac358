/*
 * Turns encoded files, file images in memory and raw samples into shared immutable clips of 16-bit
 * samples. The two loaders differ in how they open a libsndfile handle, then pass it to the same
 * decoding routine, which closes it whatever the outcome. Float input is converted first and then
 * takes the path of ready-made 16-bit samples. The same layout check guards each route, so a
 * finished clip has one or two channels and a positive sample rate, which the divisions in the
 * class rely on.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Longest sound we agree to decode: far beyond any effect or music loop, and it keeps a
// corrupt header from asking for gigabytes.
constexpr int64_t MAX_FRAMES = int64_t{48000} * 60 * 20;

// Runs before sizes are computed from the channel count, so later code may divide by `channels`.
// Rates from 1 to 384000 Hz pass.
bool ValidLayout(const std::string& name, int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(channels) +
                   " channels; only mono and stereo clips are played");
        return false;
    }
    if (sampleRate <= 0 || sampleRate > 384000) {
        Log::Error("Audio clip '" + name + "' has an unusable sample rate of " + std::to_string(sampleRate));
        return false;
    }
    return true;
}

// Decodes an open libsndfile handle to 16-bit samples and closes it; false (logged) on failure.
bool Decode(SNDFILE* file, const SF_INFO& info, const std::string& name, std::vector<int16_t>& samples) {
    // From here on this function owns `file`: every return path closes it, so callers must not
    // touch the handle afterwards.
    if (!ValidLayout(name, info.channels, info.samplerate)) {
        sf_close(file);
        return false;
    }
    // The header's frame count is only a hint for reserving memory. One that is zero, negative or
    // above the limit is ignored and the vector grows as data arrives; the limit itself is
    // enforced in the loop.
    if (info.frames > 0 && info.frames <= MAX_FRAMES)
        samples.reserve(static_cast<size_t>(info.frames) * info.channels);
    // libsndfile hands float and double files to 16-bit reads unscaled (a 0.5 sample reads
    // as 0), so those are read as floats and scaled here; every other format reads as 16-bit.
    int subtype = info.format & SF_FORMAT_SUBMASK;
    bool floatData = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    constexpr sf_count_t CHUNK = 4096;
    // libsndfile counts in frames here, so the buffer needs room for CHUNK frames of every
    // channel: 4096 stereo frames take 8192 samples.
    std::vector<int16_t> chunk(static_cast<size_t>(CHUNK) * info.channels);
    std::vector<float> floats(floatData ? chunk.size() : 0);
    for (;;) {
        sf_count_t got = 0;
        if (floatData) {
            got = sf_readf_float(file, floats.data(), CHUNK);
            for (sf_count_t i = 0; i < got * info.channels; ++i) {
                // NaN must be caught before the clamp, which would let it through to lround, where
                // the result is unspecified. Infinities also become silence instead of full scale.
                float v = std::isfinite(floats[i]) ? std::clamp(floats[i], -1.0f, 1.0f) : 0.0f;
                // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767
                // and 0.5 gives 16384 (16383.5 rounded away from zero).
                chunk[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
            }
        } else {
            got = sf_readf_short(file, chunk.data(), CHUNK);
        }
        // Zero ends the loop both at the end of the data and on a read error; the sf_error check
        // below tells them apart.
        if (got <= 0)
            break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
        // Counts what was really decoded, so a header that understates the length can't get round
        // the limit. At most one chunk beyond it is held before decoding stops.
        if (static_cast<int64_t>(samples.size()) / info.channels > MAX_FRAMES) {
            Log::Error("Audio clip '" + name + "' is longer than the 20 minutes a clip may last");
            sf_close(file);
            return false;
        }
    }
    // The error has to be fetched before the close, because the handle that stores it is gone
    // afterwards. Samples decoded before an error are not turned into a clip.
    int err = sf_error(file);
    sf_close(file);
    if (err != SF_ERR_NO_ERROR) {
        Log::Error("Audio clip '" + name + "' could not be decoded: " + sf_error_number(err));
        return false;
    }
    return true;
}

// Read cursor over a caller's bytes for libsndfile's virtual I/O.
struct MemoryReader {
    // Borrowed bytes: they must stay valid until the libsndfile handle using this reader is
    // closed.
    std::span<const std::byte> data;
    sf_count_t position = 0;
};

// `user` in these callbacks is the MemoryReader address given to sf_open_virtual.
sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->data.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    // Any `whence` other than SEEK_SET and SEEK_CUR counts from the end: with 100 bytes, SEEK_END
    // and offset -10 lead to position 90.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : MemLength(user);
    // Clamping keeps the position within 0 and the length, which MemRead relies on for its pointer
    // arithmetic.
    r->position = std::clamp<sf_count_t>(base + offset, 0, MemLength(user));
    return r->position;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* r = static_cast<MemoryReader*>(user);
    // Reads are cut short at the end of the data: at position 90 of 100, a request for 64 bytes
    // copies 10, and the next one returns 0.
    sf_count_t n = std::clamp<sf_count_t>(MemLength(user) - r->position, 0, count);
    if (n > 0)
        std::memcpy(out, r->data.data() + r->position, static_cast<size_t>(n));
    r->position += n;
    return n;
}
// The handle is opened with SFM_READ, so this only fills the table's write slot and reports
// nothing written.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryReader*>(user)->position;
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, std::string name) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no handle to ask, sf_strerror(nullptr) gives the reason for the failed open.
        Log::Error("Audio clip '" + path + "' could not be opened: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (!Decode(file, info, path, samples))
        return nullptr;
    // The constructor is private, so std::make_shared could not reach it; the clip is created here
    // and handed to the shared_ptr directly.
    return std::shared_ptr<const AudioClip>(new AudioClip(
        name.empty() ? path : std::move(name), std::move(samples), info.channels, info.samplerate));
}

std::shared_ptr<const AudioClip> AudioClip::LoadMemory(std::string name, std::span<const std::byte> data) {
    // The initialisers are positional and must follow SF_VIRTUAL_IO's order: length, seek, read,
    // write, tell.
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    // libsndfile keeps this object's address, so it must outlive the handle. The clip holds its
    // own decoded samples and needs `data` no longer once this function returns.
    MemoryReader reader{data, 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (file == nullptr) {
        Log::Error("Audio clip '" + name + "' could not be read from memory: " + sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (!Decode(file, info, name, samples)) // closes the file while `reader` still lives
        return nullptr;
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), info.channels, info.samplerate));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> interleaved,
                                                        int channels, int sampleRate) {
    // Must come before the remainder below, which would divide by zero for a channel count of 0.
    if (!ValidLayout(name, channels, sampleRate))
        return nullptr;
    // Five samples can't form stereo frames and are refused. An empty vector passes and gives a
    // clip of zero frames.
    if (interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "' has " + std::to_string(interleaved.size()) +
                   " samples, not a whole number of " + std::to_string(channels) + "-channel frames");
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::FromFloatSamples(std::string name,
                                                             std::span<const float> interleaved, int channels,
                                                             int sampleRate) {
    // Converts sample by sample with the same rules as Decode, regardless of channels; FromSamples
    // then checks the layout and frame count.
    std::vector<int16_t> samples(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return FromSamples(std::move(name), std::move(samples), channels, sampleRate);
}

} // namespace engine
