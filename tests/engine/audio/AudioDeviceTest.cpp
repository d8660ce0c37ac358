// The real output path: OpenAL Soft's null driver (what tests and servers run on) and the
// fallback when a device cannot be opened. The null driver mixes on the wall clock, so these
// tests poll with a deadline instead of assuming how fast time passes.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::ToneClip;

namespace {

// Polls every 5 ms for up to 3 s and returns as soon as the condition holds. The check after the
// loop catches a condition that came true during the last sleep. The condition is called many
// times, so it may do work of its own, such as running a frame.
bool WaitFor(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// True for the exact value "null" alone. An unset variable or a list of several drivers gives
// false.
bool NullDriverChosen() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    return drivers != nullptr && std::strcmp(drivers, "null") == 0;
}

} // namespace

TEST(AudioNullDevice, OpensQuietlyAndRunsTheSourceStates) {
    LogCapture log;
    Runtime rt;
    auto* audio = rt.AddSystem(std::make_unique<AudioSystem>());
    ASSERT_TRUE(audio->Device().IsOpen());
    // With other drivers the outcome depends on the machine, which may have no sound card, so
    // these two checks are left out there.
    if (NullDriverChosen()) {
        EXPECT_FALSE(audio->Device().IsVirtual()) << "the null driver is a device, not a fallback";
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
    auto* s = rt.GetWorld().CreateGameObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip(5.0f));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return s->Time() > 0.0f; })) << "the device's clock moves the clip";

    s->Pause();
    // Read after the pause, because the device's clock keeps moving between two calls while the
    // clip plays.
    float held = s->Time();
    // Real time has to pass here: running frames would not move this device's clock, so a clip
    // that failed to pause would go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FLOAT_EQ(s->Time(), held);
    EXPECT_TRUE(s->IsPaused());

    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return s->Time() > held; })) << "resumes from the paused time";
    EXPECT_GE(s->Time(), held);

    s->PlayOneShot(ToneClip(0.05f));
    EXPECT_EQ(s->ActiveOneShots(), 1);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(WaitFor([&] {
        // Frames run while waiting, so the audio system gets its updates as the one-shot plays
        // out.
        rt.Frame(1.0f / 60.0f);
        return s->ActiveOneShots() == 0;
    })) << "a short one-shot ends and its voice is freed";
    EXPECT_TRUE(s->IsPlaying()) << "the main clip went on under the one-shot";

    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
}

TEST(AudioNullDevice, ShortClipStopsByItself) {
    Runtime rt;
    rt.AddSystem(std::make_unique<AudioSystem>());
    auto* s = rt.GetWorld().CreateGameObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip(0.05f));
    s->Play();
    // No frame is run in this test, so the end of the clip has to show through the device's own
    // clock.
    EXPECT_TRUE(WaitFor([&] { return !s->IsPlaying(); }));
    // A clip that has ended reads as time 0, just as after Stop, and not as its length.
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
}

TEST(AudioDeviceFallback, UnknownDeviceLogsOneWarningAndPlaysSilently) {
    LogCapture log;
    AudioDeviceOptions options;
    options.deviceName = "No Such Sound Card 7";
    Runtime rt;
    auto* audio = rt.AddSystem(std::make_unique<AudioSystem>(options));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("No Such Sound Card 7"));
    ASSERT_TRUE(audio->Device().IsOpen());
    EXPECT_TRUE(audio->Device().IsVirtual());

    auto* s = rt.GetWorld().CreateGameObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip(1.0f));
    s->Play();
    rt.RunFrames(30, 1.0f / 60.0f);
    // 30 frames of 1/60 s are 0.5 s. The position can be checked at once, without polling, because
    // the frames alone move it.
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3f) << "the fallback output runs on the frame clock";
    EXPECT_EQ(log.Lines().size(), 1u) << "nothing more is logged while it plays";
}
