// Records what the engine plays with OpenAL Soft's wave driver. OpenAL reads its driver and
// configuration once per process, so each recording runs in a child copy of this test program.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestSupport.h"

// POSIX leaves it to the program to declare this variable; no header is bound to do so.
extern char** environ;

using namespace engine;

namespace {

// Tells the child what to record; its absence marks an ordinary test run. The same name is spelled
// out in DroppedFromChild, so the two must change together.
constexpr const char* MODE_VARIABLE = "CROWDRUN_WAVE_CHILD_MODE";

// Entries have the form NAME=value, so a prefix that ends in "=" matches one variable exactly.
// "GTEST_" has none and drops the whole family: an inherited filter, shard or report setting would
// otherwise reach the child's own GoogleTest run.
bool DroppedFromChild(const char* entry) {
    for (const char* prefix : {"ALSOFT_DRIVERS=", "ALSOFT_CONF=", "CROWDRUN_WAVE_CHILD_MODE=", "GTEST_"})
        if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

/// Runs the recording child with the wave driver writing to `wavPath`; returns its exit code.
int RecordInChild(const audiotest::TempDir& dir, const std::string& wavPath, const char* mode) {
    std::string conf = dir.File("alsoft.conf");
    {
        // The inner scope closes the file, so the configuration is complete before the child
        // starts.
        std::ofstream out(conf);
        // Float samples: no dither noise, so a silent run records exact zeros.
        out << "[general]\nchannels = stereo\nsample-type = float32\n[wave]\nfile = " << wavPath << "\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!DroppedFromChild(*e))
            env.emplace_back(*e);
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf);
    env.push_back(std::string(MODE_VARIABLE) + "=" + mode);
    // These pointers go into the strings of `env`, so `env` must not grow or change after this
    // point and has to live until the spawn.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The link is resolved as the child starts, while it still is this test program, so the path
    // to the binary need not be known. It exists on Linux.
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=AudioWaveRecording.DISABLED_ChildRecordsOneRun";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number and does not set errno, so anything but 0 means that no
    // child started.
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    // A child killed by a signal has no exit code. Returning -1 keeps a crash from passing as the
    // 0 the test expects.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

float PeakOf(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

} // namespace

TEST(AudioWaveRecording, SilentWhenNothingPlaysAndNotSilentAfterAClip) {
    audiotest::TempDir dir;
    std::string silent = dir.File("silent.wav");
    std::string played = dir.File("played.wav");
    // 0 means the child's own checks passed. Both runs write the same alsoft.conf, which works
    // because each call waits for its child to end before the next one rewrites it.
    ASSERT_EQ(RecordInChild(dir, silent, "silent"), 0);
    ASSERT_EQ(RecordInChild(dir, played, "play"), 0);

    auto quiet = AudioClip::LoadFile(silent);
    auto loud = AudioClip::LoadFile(played);
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(loud, nullptr);
    EXPECT_GT(quiet->Length(), 0.1f) << "the driver recorded the run";
    EXPECT_GT(loud->Length(), 0.1f);
    EXPECT_EQ(PeakOf(*quiet), 0.0f);
    EXPECT_GT(PeakOf(*loud), 0.2f) << "the 0.5 tone is in the recording";
}

// The child half of the test above; it does nothing unless that test started it.
TEST(AudioWaveRecording, DISABLED_ChildRecordsOneRun) {
    const char* mode = std::getenv(MODE_VARIABLE);
    if (mode == nullptr)
        GTEST_SKIP() << "run by SilentWhenNothingPlaysAndNotSilentAfterAClip";
    {
        Runtime rt;
        auto* audio = rt.AddSystem(std::make_unique<AudioSystem>());
        ASSERT_FALSE(audio->Device().IsVirtual()) << "the wave driver did not open";
        auto* s = rt.GetWorld().CreateGameObject("s")->AddComponent<AudioSource>();
        if (std::strcmp(mode, "play") == 0) {
            s->SetClip(audiotest::ToneClip(0.2f, 1, 0.5f));
            s->Play();
        }
        // The device runs on the wall clock, so each frame sleeps for about its own length. 24
        // times 16 ms is some 0.38 s, enough for the 0.2 s clip and for a silent recording longer
        // than 0.1 s.
        for (int i = 0; i < 24; ++i) {
            rt.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        if (std::strcmp(mode, "play") == 0) {
            EXPECT_TRUE([&] {
                // Grants a slow machine up to 2 s more, so the recording is not cut off in the
                // middle of the clip.
                for (int i = 0; i < 200 && s->IsPlaying(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return !s->IsPlaying();
            }()) << "the clip played to its end";
        }
    } // closing the device completes the file
}
