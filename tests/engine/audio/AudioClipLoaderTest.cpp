/*
 * Checks the path from a registered loader to a shared clip. A tone is written as an .ogg file
 * into a temporary assets folder and asked for by its path without the extension: the first load
 * decodes it, the second must hand back the same object, and a name with no file gives null and
 * one logged error.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/SoundFileWriter.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;

TEST(AudioClipLoader, LoadsClipsByResourcePathOnceAndReportsMissingOnes) {
    audiotest::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Sound");
    auto tone = audiotest::Tone(0.3f);
    ASSERT_TRUE(
        WriteSoundFile(assets.File("Sound/coin.ogg"), tone, 1, audiotest::RATE, SoundFileFormat::OggVorbis));

    Runtime rt;
    Resources& resources = rt.GetResources();
    resources.SetAssetsDirectory(assets.Path());
    RegisterAudioClipLoader(resources, ".ogg");

    // Created after the setup, so the line counts below cover the loads alone.
    LogCapture log;
    auto clip = resources.Load<AudioClip>("Sound/coin");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Sound/coin");
    EXPECT_NEAR(clip->Length(), 0.3f, 1e-3f);
    EXPECT_EQ(resources.Load<AudioClip>("Sound/coin"), clip) << "decoded once, then shared";
    EXPECT_EQ(log.Lines().size(), 0u);

    EXPECT_EQ(resources.Load<AudioClip>("Sound/missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Sound/missing"));
}
