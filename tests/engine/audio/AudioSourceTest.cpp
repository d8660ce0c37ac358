// Source behaviour on a virtual output: OpenAL mixes exactly the frames' time, so playback
// positions are checked to the sample without waiting on the wall clock.
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::ToneClip;

namespace {

// At 44100 Hz one frame is 735 samples, a whole number, so positions do not drift by part of a
// sample.
constexpr float FRAME = 1.0f / 60.0f;
// Tolerance for times and volumes; as a time it is 1 ms, about 44 samples at 44100 Hz.
constexpr float EPS = 1e-3f;

// Gives each test its own runtime with a virtual output. Time stands still until a test runs
// frames, so a state can be read between two calls without racing the mixer.
class VirtualAudio : public ::testing::Test {
protected:
    VirtualAudio() {
        AudioDeviceOptions options;
        options.output = AudioOutput::Virtual;
        // The runtime takes ownership of the system; `audio` is a plain pointer that stays good as
        // long as `rt` does.
        audio = rt.AddSystem(std::make_unique<AudioSystem>(options));
    }
    // The object is active when the component is added, but it has no clip yet, so the source
    // starts out stopped. A null clip is allowed.
    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
        auto* s = rt.GetWorld().CreateGameObject("speaker")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    /// Peak of what the output mixed over `frames` frames, in [0, 1], after one frame in which
    /// OpenAL ramps gains from their previous values.
    float PeakOver(int frames) {
        rt.RunFrames(1, FRAME);
        // Reset after the ramp frame, so a louder level from before the change does not count in
        // the peak.
        audio->Device().ResetVirtualPeak();
        rt.RunFrames(frames, FRAME);
        return audio->Device().VirtualPeak();
    }

    Runtime rt;
    AudioSystem* audio = nullptr;
};

} // namespace

TEST_F(VirtualAudio, OutputIsVirtualAndAdvancesWithTheFrames) {
    EXPECT_TRUE(audio->Device().IsOpen());
    EXPECT_TRUE(audio->Device().IsVirtual());
    rt.RunFrames(60, FRAME);
    // 60 frames make one second, or 44100 sample frames; the slack of 1 is for rounding in the sum
    // of float frame times.
    EXPECT_NEAR(static_cast<double>(audio->Device().VirtualFramesMixed()), 44100.0, 1.0);
}

TEST_F(VirtualAudio, PlayPauseResumeStopFollowTheClock) {
    auto* s = MakeSource(ToneClip(2.0f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);

    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    rt.RunFrames(30, FRAME);
    EXPECT_NEAR(s->Time(), 0.5f, EPS);

    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    rt.RunFrames(30, FRAME);
    EXPECT_NEAR(s->Time(), 0.5f, EPS) << "a paused clip holds its time";

    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    rt.RunFrames(15, FRAME);
    EXPECT_NEAR(s->Time(), 0.75f, EPS) << "resume continues from the paused time";

    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsPaused());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    // Frames run after the stop to show that the time stays at 0 and does not start counting
    // again.
    rt.RunFrames(10, FRAME);
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);

    s->Play();
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), 0.1f, EPS) << "play after stop starts from the beginning";
}

TEST_F(VirtualAudio, PauseAndResumeOutsideTheirStateChangeNothing) {
    auto* s = MakeSource(ToneClip(1.0f));
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying()) << "resuming a stopped source does not start it";
    s->Pause();
    EXPECT_FALSE(s->IsPaused()) << "pausing a stopped source does not mark it paused";
    s->Play();
    // Resuming a clip that already plays must not restart or pause it: the 6 frames that follow
    // still bring it to 0.1 s.
    s->UnPause();
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), 0.1f, EPS);
}

TEST_F(VirtualAudio, PlayRestartsAPlayingOrPausedClip) {
    auto* s = MakeSource(ToneClip(2.0f));
    s->Play();
    rt.RunFrames(30, FRAME);
    s->Play();
    // Read before another frame runs, so the jump from 0.5 s back to 0 comes from Play itself.
    EXPECT_NEAR(s->Time(), 0.0f, EPS);
    rt.RunFrames(12, FRAME);
    s->Pause();
    // Play on a paused clip differs from UnPause: it starts over from 0 and does not go on from
    // 0.2 s.
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.0f, EPS);
}

TEST_F(VirtualAudio, ClipEndsByItselfUnlessLooping) {
    auto* once = MakeSource(ToneClip(0.25f));
    auto* looped = MakeSource(ToneClip(0.25f));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    rt.RunFrames(24, FRAME); // 0.4 s
    EXPECT_FALSE(once->IsPlaying());
    // The finished clip reports 0, not its length of 0.25 s.
    EXPECT_FLOAT_EQ(once->Time(), 0.0f);
    EXPECT_TRUE(looped->IsPlaying());
    // 0.4 s into a loop of 0.25 s is one full pass plus 0.15 s.
    EXPECT_NEAR(looped->Time(), 0.15f, EPS) << "a loop wraps to the clip's start";
    EXPECT_FLOAT_EQ(looped->ClipLength(), 0.25f);
}

TEST_F(VirtualAudio, SetTimeSeeksOrSetsTheNextStart) {
    auto* s = MakeSource(ToneClip(2.0f));
    s->SetTime(1.0f);
    EXPECT_FLOAT_EQ(s->Time(), 1.0f) << "while stopped it is the start position";
    s->Play();
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), 1.1f, EPS);

    s->Pause();
    // Seeking while paused moves the held position without resuming. UnPause then goes on from
    // there: 0.5 s plus 6 frames is 0.6 s.
    s->SetTime(0.5f);
    EXPECT_NEAR(s->Time(), 0.5f, EPS);
    s->UnPause();
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), 0.6f, EPS);

    s->SetTime(-3.0f);
    EXPECT_NEAR(s->Time(), 0.0f, EPS);
    // The result has to be strictly below the length of 2 s, since a position at the very end
    // would leave nothing to play.
    s->SetTime(99.0f);
    EXPECT_LT(s->Time(), 2.0f) << "seeks are clamped inside the clip";
    s->Stop();
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
}

TEST_F(VirtualAudio, OneShotsOverlapAndLeaveTheMainStateAlone) {
    auto clip = ToneClip(0.5f);
    // One-shots bring their own clip, so a source without a main clip can play them.
    auto* s = MakeSource(nullptr);
    s->PlayOneShot(clip);
    s->PlayOneShot(clip, 0.5f);
    rt.RunFrames(6, FRAME);
    // Starts at 0.1 s and so ends at 0.6 s, while the first two end at 0.5 s.
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->IsPlaying()) << "one-shots never count as the main clip playing";
    EXPECT_EQ(s->ActiveOneShots(), 3);
    rt.RunFrames(27, FRAME); // 0.55 s: the first two have ended
    EXPECT_EQ(s->ActiveOneShots(), 1);
    // Now at 0.65 s, past the end of the third one as well.
    rt.RunFrames(6, FRAME);
    EXPECT_EQ(s->ActiveOneShots(), 0);

    // With the main clip playing, a one-shot does not stop, restart or move it.
    s->SetClip(ToneClip(2.0f));
    s->Play();
    rt.RunFrames(6, FRAME);
    s->PlayOneShot(clip);
    EXPECT_TRUE(s->IsPlaying());
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), 0.2f, EPS);
}

TEST_F(VirtualAudio, PauseHoldsOneShotsAndStopEndsThem) {
    auto clip = ToneClip(0.2f);
    auto* s = MakeSource(ToneClip(2.0f));
    s->Play();
    s->PlayOneShot(clip);
    s->Pause();
    // 0.5 s pass, more than twice the one-shot's 0.2 s, so it would have ended had the pause not
    // held it.
    rt.RunFrames(30, FRAME);
    EXPECT_EQ(s->ActiveOneShots(), 1) << "a paused one-shot outlives its length";
    s->UnPause();
    // The pause came before any frame ran, so all 0.2 s are still to play; 18 frames are 0.3 s.
    rt.RunFrames(18, FRAME);
    EXPECT_EQ(s->ActiveOneShots(), 0);

    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    s->Stop();
    EXPECT_EQ(s->ActiveOneShots(), 0);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(VirtualAudio, VolumeAndMuteReachTheOutputIncludingOneShots) {
    auto* s = MakeSource(ToneClip(3.0f));
    s->SetLoop(true);
    s->Play();
    // Later levels are compared with this measured peak and not with the tone's 0.5, so the checks
    // do not depend on the gain the mixer gives a mono clip.
    float full = PeakOver(6);
    EXPECT_GT(full, 0.1f);
    s->SetVolume(0.5f);
    EXPECT_NEAR(PeakOver(6), full * 0.5f, full * 0.05f);
    s->SetMute(true);
    EXPECT_EQ(PeakOver(6), 0.0f);
    EXPECT_TRUE(s->IsPlaying()) << "muting does not stop the clip";
    s->Stop();
    // Unmuted before measuring, so the silence can come from the stop alone.
    s->SetMute(false);
    EXPECT_EQ(PeakOver(3), 0.0f) << "nothing plays after stop";

    // A one-shot is mixed at volume x scale and follows later changes of the volume.
    s->SetVolume(1.0f);
    // The main clip is stopped, so the peak is the one-shot's own: 1.0 x 0.5 gives half of full,
    // then 0.5 x 0.5 a quarter. Its 1 s outlasts the three measurements of 7 frames each.
    s->PlayOneShot(ToneClip(1.0f), 0.5f);
    EXPECT_NEAR(PeakOver(6), full * 0.5f, full * 0.05f);
    s->SetVolume(0.5f);
    EXPECT_NEAR(PeakOver(6), full * 0.25f, full * 0.05f);
    s->SetMute(true);
    EXPECT_EQ(PeakOver(6), 0.0f);
}

TEST_F(VirtualAudio, PitchChangesPlaybackSpeed) {
    auto* s = MakeSource(ToneClip(2.0f));
    s->SetPitch(2.0f);
    s->Play();
    // 0.25 s of output at double speed covers 0.5 s of the clip. Time counts seconds of the clip,
    // not of the output.
    rt.RunFrames(15, FRAME);
    EXPECT_NEAR(s->Time(), 0.5f, 0.01f);
    s->SetPitch(-1.0f);
    // The getter returns the value as it was set, even though playback treats it as a hold.
    EXPECT_FLOAT_EQ(s->Pitch(), -1.0f);
    float held = s->Time();
    rt.RunFrames(6, FRAME);
    EXPECT_NEAR(s->Time(), held, 0.01f) << "a pitch at or below 0 holds the clip";
}

TEST_F(VirtualAudio, AssigningAnotherClipStopsTheMainClip) {
    auto* s = MakeSource(ToneClip(2.0f));
    s->Play();
    rt.RunFrames(6, FRAME);
    auto same = s->Clip();
    s->SetClip(same);
    EXPECT_TRUE(s->IsPlaying()) << "the same clip again changes nothing";
    // Each ToneClip call makes a new clip object, so this counts as another clip even though it is
    // a tone too.
    s->SetClip(ToneClip(1.0f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    EXPECT_FLOAT_EQ(s->ClipLength(), 1.0f);
}

TEST_F(VirtualAudio, FadeMovesVolumeOnTheChosenClock) {
    auto* game = MakeSource(ToneClip(1.0f));
    auto* real = MakeSource(ToneClip(1.0f));
    game->FadeVolume(0.0f, 1.0f);
    real->FadeVolume(0.0f, 1.0f, FadeClock::RealTime);
    EXPECT_EQ(audio->ActiveFades(), 2u);
    // Both fades go from 1 to 0 in 1 s, so after 0.5 s they stand at 0.5.
    rt.RunFrames(30, FRAME);
    EXPECT_NEAR(game->Volume(), 0.5f, EPS);
    EXPECT_NEAR(real->Volume(), 0.5f, EPS);

    // With the scale at 0 the frames still carry real time, which only the second fade counts: 15
    // more frames take it from 0.5 to 0.25.
    rt.GetTime().SetTimeScale(0.0f);
    rt.RunFrames(15, FRAME);
    EXPECT_NEAR(game->Volume(), 0.5f, EPS) << "game-time fades hold while time is stopped";
    EXPECT_NEAR(real->Volume(), 0.25f, EPS);
    // The real-time fade has now had 75 frames, or 1.25 s. It stops at its target of 0 and does
    // not run on below it.
    rt.RunFrames(30, FRAME);
    EXPECT_FLOAT_EQ(real->Volume(), 0.0f);
    EXPECT_FALSE(real->IsFading());

    rt.GetTime().SetTimeScale(1.0f);
    game->FadeVolume(1.0f, 0.5f); // replaces the running fade, from where it stands
    // Half of the new 0.5 s fade, which started at 0.5: halfway to 1.0 is 0.75. Had it started
    // from the original volume of 1, it would read 1.0.
    rt.RunFrames(15, FRAME);
    EXPECT_NEAR(game->Volume(), 0.75f, EPS);
    game->SetVolume(0.1f);
    EXPECT_FALSE(game->IsFading()) << "setting the volume cancels the fade";
    // Run on past the end of the cancelled fade, to show that it no longer writes to the volume.
    rt.RunFrames(30, FRAME);
    EXPECT_FLOAT_EQ(game->Volume(), 0.1f);
    EXPECT_EQ(audio->ActiveFades(), 0u);

    // Takes effect with no frame run in between, so a length of 0 never waits for an update.
    game->FadeVolume(0.7f, 0.0f);
    EXPECT_FLOAT_EQ(game->Volume(), 0.7f) << "a zero-length fade lands at once";
}

TEST_F(VirtualAudio, FadeOfADestroyedSourceIsDropped) {
    auto* s = MakeSource(ToneClip(1.0f));
    s->FadeVolume(0.0f, 1.0f);
    rt.GetWorld().Destroy(&s->Owner());
    // The fade was running when its source went away; these frames step the fades without it.
    rt.RunFrames(3, FRAME);
    EXPECT_EQ(audio->ActiveFades(), 0u);
}

TEST_F(VirtualAudio, PlayOnAwakeStartsOnEnableAndDisableStops) {
    auto* go = rt.GetWorld().CreateGameObject("music");
    // Switched off before the component is added, so the source is first enabled with its clip and
    // settings in place. Enabled without a clip, it would have nothing to start.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(ToneClip(2.0f));
    EXPECT_TRUE(s->PlayOnAwake());
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    s->PlayOneShot(ToneClip(1.0f));
    go->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->ActiveOneShots(), 0);

    // Turned off while the object is inactive, so the next activation is the first to see it.
    s->SetPlayOnAwake(false);
    go->SetActive(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(VirtualAudio, SourcesAndBuffersAreReleased) {
    auto clip = ToneClip(1.0f);
    auto* s = MakeSource(clip);
    EXPECT_EQ(audio->Device().SourceCount(), 0) << "no OpenAL source until something plays";
    // Play takes an OpenAL source for the main clip, while the one-shot uses a pool voice that
    // SourceCount leaves out. Two different clips need two buffers.
    s->Play();
    s->PlayOneShot(ToneClip(0.5f));
    EXPECT_EQ(audio->Device().SourceCount(), 1);
    EXPECT_EQ(audio->Device().BufferCount(), 2u);
    rt.GetWorld().Destroy(&s->Owner());
    // The test holds the clip too. Without this reset its buffer would outlive the source, and the
    // count below would stay at 1.
    clip.reset();
    rt.RunFrames(1, FRAME);
    EXPECT_EQ(audio->Device().SourceCount(), 0);
    EXPECT_EQ(audio->Device().BufferCount(), 0u) << "buffers go with the last holder of their clip";
}

TEST_F(VirtualAudio, CopySettingsTakesEverySettingButNotTheState) {
    auto* from = MakeSource(ToneClip(1.0f));
    from->SetVolume(0.3f);
    from->SetPitch(1.5f);
    from->SetLoop(true);
    from->SetMute(true);
    from->SetPlayOnAwake(false);
    from->SetSpatialBlend(0.4f);
    // Playing before the copy, so the check at the end shows that the playing state is not taken
    // along.
    from->Play();
    auto* to = MakeSource(nullptr);
    to->CopySettingsFrom(*from);
    EXPECT_EQ(to->Clip(), from->Clip());
    EXPECT_FLOAT_EQ(to->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(to->Pitch(), 1.5f);
    EXPECT_TRUE(to->Loop());
    EXPECT_TRUE(to->Mute());
    EXPECT_FALSE(to->PlayOnAwake());
    EXPECT_FLOAT_EQ(to->SpatialBlend(), 0.4f);
    EXPECT_FALSE(to->IsPlaying());
}

TEST_F(VirtualAudio, NullClipPlaysSilenceWithoutFuss) {
    LogCapture log;
    // The failed load returns null, which goes straight into SetClip, as in a game whose sound
    // file is absent.
    auto* s = MakeSource(AudioClip::LoadFile("/nonexistent/Sound/missing.wav"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the failed load is the one error";
    EXPECT_TRUE(log.Contains("missing.wav"));
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->ActiveOneShots(), 0);
    EXPECT_FLOAT_EQ(s->ClipLength(), 0.0f);
    EXPECT_EQ(PeakOver(6), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "playing nothing is not an error";
}

TEST(AudioOneShotPool, WhenFullTheVoiceStartedLongestAgoIsCut) {
    Runtime rt;
    AudioDeviceOptions options;
    options.output = AudioOutput::Virtual;
    // Two voices for the whole output, shared by its sources and not given to each of them.
    options.oneShotVoices = 2;
    auto* sys = rt.AddSystem(std::make_unique<AudioSystem>(options));
    auto* first = rt.GetWorld().CreateGameObject("first")->AddComponent<AudioSource>();
    auto* second = rt.GetWorld().CreateGameObject("second")->AddComponent<AudioSource>();
    auto clip = ToneClip(1.0f);
    first->PlayOneShot(clip);
    // Sets the two starts 0.1 s apart, so it is plain which voice has run longest.
    rt.RunFrames(6, FRAME);
    second->PlayOneShot(clip);
    EXPECT_EQ(first->ActiveOneShots(), 1);
    // The third one-shot finds both voices busy. The voice to go is the oldest in the pool, even
    // though it belongs to another source.
    second->PlayOneShot(clip);
    EXPECT_EQ(first->ActiveOneShots(), 0) << "the oldest voice made room";
    EXPECT_EQ(second->ActiveOneShots(), 2);
    EXPECT_EQ(sys->Device().SourceCount(), 0) << "pool voices are the output's own";
}

TEST(AudioSourceWithoutSystem, KeepsSettingsPlaysNothingAndFadesLandAtOnce) {
    // No AudioSystem is added, so there is no output to play on and nothing to step a fade over
    // time. That is why the 1 s fade below reaches 0.2 at once.
    Runtime rt;
    auto* s = rt.GetWorld().CreateGameObject("s")->AddComponent<AudioSource>();
    s->SetClip(ToneClip(1.0f));
    s->SetVolume(0.8f);
    s->Play();
    s->PlayOneShot(ToneClip(1.0f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->ActiveOneShots(), 0);
    s->FadeVolume(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(s->Volume(), 0.2f);
    rt.RunFrames(2);
}

TEST(AudioSystem, TwoRuntimesKeepTheirOwnOutputs) {
    AudioDeviceOptions options;
    options.output = AudioOutput::Virtual;
    Runtime a;
    auto* sysA = a.AddSystem(std::make_unique<AudioSystem>(options));
    auto* sa = a.GetWorld().CreateGameObject("a")->AddComponent<AudioSource>();
    Runtime b;
    auto* sysB = b.AddSystem(std::make_unique<AudioSystem>(options));
    auto* sb = b.GetWorld().CreateGameObject("b")->AddComponent<AudioSource>();
    sa->SetClip(ToneClip(2.0f));
    sb->SetClip(ToneClip(2.0f));
    sa->Play();
    sb->Play();
    // The runtimes advance by different amounts. With a shared clock both sources would show 0.6
    // s, the sum of the 36 frames.
    a.RunFrames(30, FRAME);
    b.RunFrames(6, FRAME);
    EXPECT_NEAR(sa->Time(), 0.5f, EPS);
    EXPECT_NEAR(sb->Time(), 0.1f, EPS);
    EXPECT_NE(&sysA->Device(), &sysB->Device());
}
