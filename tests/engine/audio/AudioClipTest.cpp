/*
 * Writes sound files in several formats, loads them back as clips and compares length, rate,
 * channels and peak level with what was written. The same bytes are also decoded from memory and
 * must give identical samples. Other tests feed in input that a clip refuses, such as plain text,
 * too many channels, a zero rate or half a frame, and expect null with one logged error. The last
 * test checks the float to 16-bit conversion against worked values.
 */
#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFileWriter.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::TempDir;
using audiotest::Tone;

namespace {

struct FileCase {
    const char* name;
    SoundFileFormat format;
    int channels;
    int rate;
    float seconds;
};

class ClipFromFile : public ::testing::TestWithParam<FileCase> {};

// Reads the whole file unformatted, so no byte is skipped as whitespace. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<std::byte> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        out[i] = static_cast<std::byte>(raw[i]);
    return out;
}

} // namespace

TEST_P(ClipFromFile, KeepsLengthRateAndChannels) {
    const FileCase& c = GetParam();
    TempDir dir;
    std::string path =
        dir.File(std::string(c.name) + (c.format == SoundFileFormat::OggVorbis ? ".ogg" : ".wav"));
    auto samples = Tone(c.seconds, c.channels, 440.0f, 0.5f, c.rate);
    ASSERT_TRUE(WriteSoundFile(path, samples, c.channels, c.rate, c.format));

    LogCapture log;
    auto clip = AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    // The length may be off by one frame because a clip holds whole frames: 1.25 s at 22050 Hz is
    // 27562.5 frames, which Tone rounds to 27563.
    EXPECT_NEAR(clip->Length(), c.seconds, 1.0f / c.rate + 1e-6f);
    EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(clip->Frames()) * c.channels);

    // The decoded sound is the tone, not silence: its peak is near the written amplitude
    // (Vorbis is lossy, so only roughly).
    int peak = 0;
    // Widened to int before taking the absolute value, since -32768 has no positive counterpart in
    // 16 bits.
    for (int16_t s : clip->Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak / 32767.0, 0.5, 0.08);

    // The same file image decodes the same from memory.
    auto bytes = ReadBytes(path);
    auto fromMemory = AudioClip::LoadMemory("in-memory", bytes);
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->Frames(), clip->Frames());
    EXPECT_EQ(fromMemory->Samples(), clip->Samples());
    EXPECT_EQ(fromMemory->Name(), "in-memory");
}

// Each case's name becomes both the file name and the test's suffix, so it has to be unique and
// may hold just letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Formats, ClipFromFile,
                         ::testing::Values(FileCase{"wav_mono", SoundFileFormat::Wav16, 1, 44100, 0.5f},
                                           FileCase{"wav_stereo", SoundFileFormat::Wav16, 2, 22050, 1.25f},
                                           FileCase{"wav_float", SoundFileFormat::WavFloat, 2, 44100, 0.3f},
                                           FileCase{"ogg_mono", SoundFileFormat::OggVorbis, 1, 44100, 2.0f},
                                           FileCase{"ogg_stereo", SoundFileFormat::OggVorbis, 2, 48000,
                                                    0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, MissingOrUnreadableFileLogsOneErrorNamingItAndGivesNoClip) {
    TempDir dir;
    std::string garbage = dir.File("garbage.wav");
    {
        // The inner scope closes the stream, so the text is on disk before LoadFile opens it.
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a sound file at all, just text pretending to be one";
    }
    for (const std::string& path : {dir.File("missing.ogg"), garbage}) {
        // A new capture for each path, so the count of 1 belongs to a single load.
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadFile(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
}

TEST(AudioClip, RejectsLayoutsItCannotPlay) {
    struct Case {
        std::vector<int16_t> samples;
        int channels;
        int rate;
    };
    // Each row breaks one rule alone. The first has 6 samples, which 3 channels divide evenly, so
    // the channel count is its one reason to fail; in the last, 3 samples over 2 channels leave
    // one over.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 3, 44100}, // surround is not played
        {{0, 0}, 1, 0},                 // no rate
        {{0, 0, 0}, 2, 44100},          // half a stereo frame
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromSamples("bad", c.samples, c.channels, c.rate), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("'bad'"));
    }
}

TEST(AudioClip, SurroundFileIsRefusedWithAnError) {
    TempDir dir;
    // libsndfile writes the four-channel file; the clip loader refuses it.
    std::string path = dir.File("quad.wav");
    SF_INFO info{};
    info.channels = 4;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    // 100 frames of 4 channels. sf_writef_short counts frames and not single samples, hence the
    // 100 expected below.
    std::vector<short> frames(4 * 100, 1000);
    ASSERT_EQ(sf_writef_short(file, frames.data(), 100), 100);
    sf_close(file);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("4 channels"));
}

TEST(AudioClip, FloatSamplesAreClippedAndScaled) {
    std::vector<float> in = {0.0f, 1.0f, -1.0f, 2.0f, -7.0f, 0.5f};
    auto clip = AudioClip::FromFloatSamples("f", in, 2, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000.0f);
    // Input is clipped to [-1, 1] and scaled by 32767, so -7 becomes -32767 and not -32768. 0.5
    // gives 16383.5, which rounds to 16384.
    std::vector<int16_t> want = {0, 32767, -32767, 32767, -32767, 16384};
    EXPECT_EQ(clip->Samples(), want);
}
