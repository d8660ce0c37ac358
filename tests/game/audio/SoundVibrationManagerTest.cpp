// The manager's rules: the pool's strict rotation, the throttles of dying stickmen and
// arriving coins, the running steps, the vibration cool-down and the player's switches.

#include <cmath>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/core/GameEventsManager.h"
#include "game/services/SoundVibration.h"

namespace {

using game::SoundEffect;
using game::SoundVibrationManager;

// Calls one manager's sound and vibration methods and reads the result back from its audio sources
// and from the recorded haptic calls. One-shots take the pool's sources in turn, while the steps
// and the boss loop each have a child object with a source of its own, outside the pool. SetUp
// spawns the manager from its template and gives it one frame before a test uses it. Switching
// sound or vibration takes both the saved values and the settings event, which ChangeSettings
// sends together.
class SoundVibrationManagerTest : public audiokit::GameAudioTest {
protected:
    void SetUp() override {
        GameAudioTest::SetUp();
        manager = Spawn();
        rt.Frame(FRAME);
    }
    // Gives null if the template cannot be instantiated or carries no manager.
    SoundVibrationManager* Spawn() {
        engine::GameObject* object = rt.GetResources().Instantiate(game::SOUND_VIBRATION_MANAGER_TEMPLATE);
        return object != nullptr ? object->GetComponent<SoundVibrationManager>() : nullptr;
    }
    /// How many pooled sources were given `effect`'s clip.
    int SourcesWith(SoundEffect effect) const {
        // Looks at the assigned clip and not at whether the source is playing, so a sound that has
        // ended still counts until its source gets another clip. The null check keeps unused
        // sources from matching an effect that has no clip.
        int n = 0;
        for (int i = 0; i < manager->PoolSize(); ++i)
            n += manager->PoolSource(i)->Clip() != nullptr && manager->PoolSource(i)->Clip() == manager->Clip(effect);
        return n;
    }
    void ChangeSettings(bool sound, bool vibration) {
        game::SaveManager::PlayerSettingData().IsSoundOn = sound;
        game::SaveManager::PlayerSettingData().IsVibrationOn = vibration;
        // The event has to follow the two values: it is what tells the manager of the change, and
        // it also rearms the vibration.
        game::GameEventsManager::Instance().TriggerGlobalEvent(game::GlobalEvents::OnSettingChanged);
    }
    engine::AudioSource* RunSource() const {
        return manager->Owner().GetTransform().Find("RunLoop")->Owner().GetComponent<engine::AudioSource>();
    }
    engine::AudioSource* BossSource() const {
        return manager->Owner().GetTransform().Find("BossAttackLoop")->Owner().GetComponent<engine::AudioSource>();
    }

    // Borrowed from the world, which owns the object. It keeps pointing at the first manager when
    // a test spawns a second.
    SoundVibrationManager* manager = nullptr;
};

TEST_F(SoundVibrationManagerTest, EveryEffectClipIsLoadedAndTheSeamReachesTheManager) {
    ASSERT_NE(manager, nullptr);
    for (size_t i = 0; i < game::SOUND_EFFECT_COUNT; ++i)
        EXPECT_NE(manager->Clip(static_cast<SoundEffect>(i)), nullptr) << game::SoundEffectName(static_cast<SoundEffect>(i));
    EXPECT_EQ(game::SoundVibration::Manager(), manager);
    game::SoundVibration::PlayWinSound();
    // The first one-shot of a new manager takes source 0. Other tests rely on this start of the
    // rotation too.
    EXPECT_EQ(manager->PoolSource(0)->Clip(), manager->Clip(SoundEffect::Win));
    EXPECT_FLOAT_EQ(manager->PoolSource(0)->Volume(), 0.8f);
    EXPECT_TRUE(manager->PoolSource(0)->IsPlaying());
}

TEST_F(SoundVibrationManagerTest, TheEleventhOneShotRestartsTheSourceStartedLongestAgo) {
    ASSERT_EQ(manager->PoolSize(), 10);
    // Ten plays in one frame fill sources 0 to 9 in order; this effect has no throttle that would
    // drop some of them.
    for (int i = 0; i < 10; ++i)
        manager->PlayGateGrowSound();
    // Moves all the sources well into their clips, so that a restarted one stands out by a time
    // near 0.
    Run(0.1f);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manager->PoolSource(i)->IsPlaying()) << i;
    float before = manager->PoolSource(1)->Time();
    ASSERT_GT(before, 0.05f);
    manager->PlayLoseSound();
    // The first source now plays the eleventh effect from its start; the others go on.
    EXPECT_EQ(manager->PoolSource(0)->Clip(), manager->Clip(SoundEffect::Lose));
    EXPECT_LT(manager->PoolSource(0)->Time(), 0.01f);
    EXPECT_EQ(manager->PoolSource(1)->Clip(), manager->Clip(SoundEffect::GateGrow));
    EXPECT_GE(manager->PoolSource(1)->Time(), before);
    // The twelfth sound goes to source 1: the rotation moves on by one and does not come back to
    // the source it has just used.
    manager->PlayLoseSound();
    EXPECT_EQ(manager->PoolSource(1)->Clip(), manager->Clip(SoundEffect::Lose));
}

TEST_F(SoundVibrationManagerTest, FiftyDeathsInOneFrameGiveOneSoundAndOnePitchStep) {
    for (int i = 0; i < 50; ++i)
        manager->PlayUnitDieSound();
    EXPECT_EQ(SourcesWith(SoundEffect::UnitDie), 1);
    // The first death raises the pitch by one step, from 0.5 to 0.53. The other 49 fall inside the
    // gap and change neither the sound nor the pitch.
    EXPECT_NEAR(manager->CurrentDiePitch(), 0.53f, 1e-5f);
    float pitch = manager->PoolSource(0)->Pitch();
    // The death sounds at the pitch from before the step, 0.5, varied by up to 0.1 either way, so
    // between 0.4 and 0.6. The 1e-5 allows for float rounding.
    EXPECT_GE(pitch, 0.5f - 0.1f - 1e-5f);
    EXPECT_LE(pitch, 0.5f + 0.1f + 1e-5f);
    Run(0.05f); // the gap has passed: the next death sounds, higher
    manager->PlayUnitDieSound();
    EXPECT_EQ(SourcesWith(SoundEffect::UnitDie), 2);
    EXPECT_NEAR(manager->CurrentDiePitch(), 0.56f, 1e-5f);
}

TEST_F(SoundVibrationManagerTest, ThePitchClimbsToItsCeilingAndFallsBackAfterQuiet) {
    // From 0.5 to 1.5 takes 34 steps of 0.03, so 40 deaths reach the ceiling with six to spare and
    // show that the pitch stays there.
    for (int i = 0; i < 40; ++i) { // one death every 0.05 s for 2 s
        manager->PlayUnitDieSound();
        Run(0.05f);
    }
    EXPECT_FLOAT_EQ(manager->CurrentDiePitch(), 1.5f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(manager->CurrentDiePitch(), 1.5f) << "0.65 s of quiet is not enough";
    // The last death is now 0.75 s back, so the quiet needed for the fall lies between 0.65 s and
    // 0.75 s.
    Run(0.1f);
    EXPECT_FLOAT_EQ(manager->CurrentDiePitch(), 0.5f);
}

TEST_F(SoundVibrationManagerTest, CoinsInsideTheWindowAfterASoundingCoinAreSilent) {
    struct Step {
        float after;  // seconds since the previous coin
        bool sounds;
    };
    // The coins come at 0, 0.1, 0.25, 0.35 and 0.55 s. The one at 0.35 s sounds although the last
    // coin was only 0.1 s before, because silent coins do not restart the window. It opens a new
    // window, which silences the coin at 0.55 s.
    const std::vector<Step> steps = {{0.0f, true}, {0.1f, false}, {0.15f, false}, {0.1f, true}, {0.2f, false}};
    int expected = 0;
    for (const Step& step : steps) {
        Run(step.after);
        manager->PlayCoinFlySound();
        expected += step.sounds ? 1 : 0;
        EXPECT_EQ(SourcesWith(SoundEffect::CoinFly), expected) << "coin after " << step.after << " s";
    }
}

TEST_F(SoundVibrationManagerTest, SoundOffSilencesOneShotsButNotTheStepsOrTheBossLoop) {
    ChangeSettings(false, true);
    manager->PlayGateGrowSound();
    manager->PlayWinSound();
    manager->PlayFireworkSound();
    for (int i = 0; i < 5; ++i)
        manager->PlayUnitDieSound();
    manager->PlayRunLoopSound(true);
    manager->PlayFightBossLoopSound(true);
    rt.Frame(FRAME);
    EXPECT_TRUE(RunSource()->IsPlaying());
    // Long enough for the firework's delay of 0.1 s to run out, so a late one-shot would be caught
    // as well.
    Run(0.2f);
    for (int i = 0; i < manager->PoolSize(); ++i)
        EXPECT_EQ(manager->PoolSource(i)->Clip(), nullptr) << i;
    EXPECT_NEAR(manager->CurrentDiePitch(), 0.53f, 1e-5f) << "the pitch climbs even while silent";
    EXPECT_EQ(RunSource()->Clip(), manager->Clip(SoundEffect::Run));
    EXPECT_TRUE(BossSource()->IsPlaying());
    EXPECT_FLOAT_EQ(BossSource()->Volume(), 0.8f);
    manager->PlayFightBossLoopSound(false);
    EXPECT_FALSE(BossSource()->IsPlaying());
    ChangeSettings(true, true);
    manager->PlayGateGrowSound();
    EXPECT_EQ(SourcesWith(SoundEffect::GateGrow), 1);
}

TEST_F(SoundVibrationManagerTest, RunningStepsStartOnceAndRestartEveryStep) {
    manager->PlayRunLoopSound(false); // nothing runs: nothing happens
    EXPECT_FALSE(manager->IsRunLoopPlaying());
    manager->PlayRunLoopSound(true);
    // The second call must change nothing: two sequences at once would restart the step in between
    // each other.
    manager->PlayRunLoopSound(true);
    EXPECT_TRUE(manager->IsRunLoopPlaying());
    std::vector<float> pitches;
    for (int step = 0; step < 4; ++step) {
        pitches.push_back(RunSource()->Pitch());
        EXPECT_GE(RunSource()->Pitch(), 0.8f);
        EXPECT_LE(RunSource()->Pitch(), 1.2f);
        EXPECT_GE(RunSource()->Volume(), 0.8f);
        Run(0.28f);
        // A fresh start of the step at each 0.28 s: the playback time is back near 0, not
        // 0.28 s on (which a second sequence would disturb, too).
        EXPECT_LT(RunSource()->Time(), 0.05f) << step;
    }
    // Compares three pitches, since two neighbours could come out equal by chance.
    EXPECT_FALSE(pitches[0] == pitches[1] && pitches[1] == pitches[2]) << "each step has its own pitch";
    manager->PlayRunLoopSound(false);
    EXPECT_FALSE(manager->IsRunLoopPlaying());
    float pitch = RunSource()->Pitch();
    // Time for two more steps of 0.28 s, and each would have set a new pitch.
    Run(0.6f);
    EXPECT_EQ(RunSource()->Pitch(), pitch) << "no more steps after the stop";
}

TEST_F(SoundVibrationManagerTest, VibrationCoolsDownByTheDevicesClass) {
    // 0.08 s on a device meeting the advanced requirements, else 0.1 s: 0.083 s after the
    // preset played only the first is ready again.
    for (bool advanced : {false, true}) {
        vibrations->SetMeetsAdvancedRequirements(advanced);
        vibrations->Clear();
        // Outlasts either cool-down, so the second round starts ready whatever the first one left
        // running.
        Run(0.2f);
        manager->Vibrate(engine::HapticPreset::Selection);
        manager->Vibrate(engine::HapticPreset::Failure); // dropped, not queued
        EXPECT_EQ(vibrations->Calls().size(), 0u) << "the preset plays a frame later";
        int frames = 0;
        // Stops on the frame in which the preset plays, so that the cool-down is measured from
        // there. The limit of three frames turns a preset that never plays into a failure below
        // instead of an endless loop.
        while (vibrations->Calls().empty() && frames < 3) {
            rt.Frame(FRAME);
            ++frames;
        }
        ASSERT_EQ(vibrations->Calls().size(), 1u);
        EXPECT_EQ(vibrations->Calls()[0].preset, engine::HapticPreset::Selection);
        Run(5 * FRAME); // 0.083 s
        EXPECT_EQ(manager->IsVibrationReady(), advanced) << "advanced " << advanced;
        // Now about 0.13 s after the preset, past the longer cool-down too.
        Run(0.05f);
        EXPECT_TRUE(manager->IsVibrationReady());
        manager->Vibrate(engine::HapticPreset::LightImpact);
        Run(3 * FRAME);
        EXPECT_EQ(vibrations->Count(engine::HapticPreset::LightImpact), 1u) << "advanced " << advanced;
    }
}

TEST_F(SoundVibrationManagerTest, ASettingsChangeRearmsVibrationAndSwitchesItOff) {
    manager->Vibrate(engine::HapticPreset::Selection);
    Run(2 * FRAME);
    ASSERT_FALSE(manager->IsVibrationReady());
    ChangeSettings(true, true); // mid cool-down
    EXPECT_TRUE(manager->IsVibrationReady());
    manager->Vibrate(engine::HapticPreset::LightImpact);
    Run(3 * FRAME);
    EXPECT_EQ(vibrations->Count(engine::HapticPreset::LightImpact), 1u);
    // The cool-down running before the change must not cut the new one short.
    EXPECT_FALSE(manager->IsVibrationReady());

    // Lets the cool-down run out, so that the silence below can only come from the switch.
    Run(0.3f);
    ChangeSettings(true, false);
    manager->Vibrate(engine::HapticPreset::Failure);
    Run(0.2f);
    EXPECT_EQ(vibrations->Count(engine::HapticPreset::Failure), 0u);
    ChangeSettings(true, true);
    manager->Vibrate(engine::HapticPreset::Failure);
    Run(0.2f);
    // Exactly one: the call made while vibration was off was dropped and not kept for later.
    EXPECT_EQ(vibrations->Count(engine::HapticPreset::Failure), 1u);
}

TEST_F(SoundVibrationManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirstInCharge) {
    Spawn(); // as a reloaded first scene would
    // The second manager needs this frame to remove itself; the counts below hold only after it.
    rt.Frame(FRAME);
    EXPECT_EQ(SoundVibrationManager::Current(), manager);
    EXPECT_EQ(game::SoundVibration::Manager(), manager);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<SoundVibrationManager>().size(), 1u);
    // One listener means that the second manager left none behind, so a settings change is handled
    // once.
    EXPECT_EQ(game::GameEventsManager::Instance().ListenerCount(game::GlobalEvents::OnSettingChanged), 1u);
}

TEST_F(SoundVibrationManagerTest, TheFireworkSoundsATenthOfASecondLater) {
    manager->PlayFireworkSound();
    Run(0.05f);
    EXPECT_EQ(SourcesWith(SoundEffect::Firework), 0);
    // At 0.15 s the delay of 0.1 s is over.
    Run(0.1f);
    EXPECT_EQ(SourcesWith(SoundEffect::Firework), 1);
    EXPECT_FLOAT_EQ(manager->PoolSource(0)->Volume(), 0.7f);
}

} // namespace
