// The player by name: loops recycled by state, pause and resume by name, the clip cache, and
// one-shots that keep their own volume.

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/audio/AudioControl.h"

namespace {

using game::AudioControl;

class AudioControlTest : public audiokit::GameAudioTest {};

// The second PlayLoop finds the name already playing and must leave it alone, adding neither a
// source nor a log line.
TEST_F(AudioControlTest, ALoopPlayedTwiceHasOneSourceAndLogsOnce) {
    engine::LogCapture log;
    AudioControl::PlayLoop("GateGrow", 1.0f);
    AudioControl::PlayLoop("GateGrow", 1.0f);
    const auto& all = AudioControl::Player().AllSource();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].audioSource->IsPlaying());
    EXPECT_TRUE(all[0].audioSource->Loop());
    EXPECT_NE(all[0].clip, nullptr);
    size_t logged = 0;
    for (const auto& line : log.Lines())
        logged += line.message == "playing: GateGrow" ? 1 : 0;
    EXPECT_EQ(logged, 1u);
    EXPECT_EQ(AudioControl::Player().Owner().Name(), "AudioControl");
    EXPECT_EQ(AudioControl::Player().MainSource()->Owner().Name(), "MainAudio");
}

// Stop keeps the entry in the list. "b" takes it over and renames its object; "c" finds no stopped
// entry, because "b" is playing, so the list grows to two.
TEST_F(AudioControlTest, AStoppedEntryIsReusedUnderTheNewName) {
    AudioControl::PlayLoop("a", 1.0f);
    AudioControl::Stop("a");
    EXPECT_TRUE(AudioControl::IsStopped("a"));
    AudioControl::PlayLoop("b", 1.0f);
    const auto& all = AudioControl::Player().AllSource();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "b");
    EXPECT_EQ(all[0].go->Name(), "Audio_b");
    AudioControl::PlayLoop("c", 1.0f);
    EXPECT_EQ(AudioControl::Player().AllSource().size(), 2u);
}

TEST_F(AudioControlTest, PauseResumeStopAllAndTheQueries) {
    struct Probe {
        const char* name;
        bool playing, paused, stopped;
    };
    AudioControl::PlayLoop("Win", 1.0f);
    AudioControl::Pause("Win");
    AudioControl::PlayLoop("Win", 0.5f); // a paused loop is neither restarted nor re-levelled
    AudioControl::PlayLoop("Lose", 0.7f);
    // Win is paused at this point and stays so: StopAll stops the playing loop and leaves a paused
    // one resumable.
    AudioControl::StopAll();
    // A paused loop counts as playing and paused at once. A name that was never played is not
    // stopped either, so IsStopped is not just the opposite of IsPlaying.
    const Probe probes[] = {{"Win", true, true, false}, {"Lose", false, false, true}, {"Never", false, false, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(AudioControl::IsPlaying(p.name), p.playing) << p.name;
        EXPECT_EQ(AudioControl::IsPaused(p.name), p.paused) << p.name;
        EXPECT_EQ(AudioControl::IsStopped(p.name), p.stopped) << p.name;
    }
    AudioControl::Resume("Win");
    // Win was played first and so has index 0. The reference stays valid below because no call
    // after it adds an entry.
    const auto& win = AudioControl::Player().AllSource()[0];
    EXPECT_TRUE(win.audioSource->IsPlaying());
    // Still the first call's 1.0, since the 0.5 of the second PlayLoop was ignored.
    EXPECT_FLOAT_EQ(win.audioSource->Volume(), 1.0f);
    AudioControl::SetVolume("Win", 0.25f);
    EXPECT_FLOAT_EQ(win.volume, 0.25f);
    EXPECT_FLOAT_EQ(win.audioSource->Volume(), 0.25f);
}

// Stopping in between makes the second PlayLoop a new start rather than a repeat of a running
// loop. The single error shows that the failed load is remembered.
TEST_F(AudioControlTest, AMissingClipIsCachedSilentAndNotRetried) {
    engine::LogCapture log;
    AudioControl::PlayLoop("NoSuchSound", 1.0f);
    AudioControl::Stop("NoSuchSound");
    AudioControl::PlayLoop("NoSuchSound", 1.0f);
    EXPECT_EQ(AudioControl::Player().AllSource()[0].clip, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Both coins sound at once on the one shared source, so a volume has to belong to the shot and not
// to the source.
TEST_F(AudioControlTest, OneShotsKeepTheirOwnVolumeAndObeyTheMute) {
    AudioControl::PlaySfx("CoinFly", 0.2f);
    AudioControl::PlaySfx("CoinFly", 0.9f);
    engine::AudioSource* main = AudioControl::Player().MainSource();
    EXPECT_EQ(main->ActiveOneShots(), 2);
    // Turning the shared source to the second volume would make the first coin loud too.
    EXPECT_FLOAT_EQ(main->Volume(), 1.0f);
    AudioControl::SetMuteSfx(true);
    AudioControl::PlaySfx("CoinFly", 1.0f);
    // Still two: the muted shot was not added, and muting did not remove the ones already running.
    EXPECT_EQ(main->ActiveOneShots(), 2);
}

} // namespace
