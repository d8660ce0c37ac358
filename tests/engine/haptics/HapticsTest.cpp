#include <SDL2/SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/haptics/HapticPreset.h"
#include "engine/haptics/HapticPulseScheduler.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NoHaptics.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/haptics/SdlRumbleHaptics.h"
#include "engine/log/Log.h"
#include "engine/platform/ISdlEventListener.h"
#include "engine/core/Runtime.h"
#include "support/VirtualGamepad.h"

using namespace engine;

namespace {
const HapticPreset ALL_PRESETS[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact,
};
} // namespace

TEST(HapticPresets, EveryPresetIsAPlayablePatternWithItsOwnName) {
    std::set<std::string> names;
    for (HapticPreset preset : ALL_PRESETS) {
        HapticPattern p = HapticPatternFor(preset);
        std::string name = HapticPresetName(preset);
        names.insert(name);
        ASSERT_GE(p.count, 1) << name;
        ASSERT_LE(p.count, HapticPattern::MAX_PULSES) << name;
        EXPECT_FLOAT_EQ(p.pulses[0].delay, 0.0f) << name << " starts with the call";
        for (int i = 0; i < p.count; ++i) {
            const HapticPulse& pulse = p.pulses[i];
            EXPECT_GT(pulse.duration, 0.0f) << name;
            EXPECT_GE(pulse.lowStrength, 0.0f) << name;
            EXPECT_LE(pulse.lowStrength, 1.0f) << name;
            EXPECT_GE(pulse.highStrength, 0.0f) << name;
            EXPECT_LE(pulse.highStrength, 1.0f) << name;
            EXPECT_GT(pulse.lowStrength + pulse.highStrength, 0.0f) << name << " is felt";
            if (i > 0) {
                EXPECT_GE(pulse.delay, p.pulses[i - 1].delay + p.pulses[i - 1].duration) << name;
            }
        }
        // Feedback is short: single taps end inside the game's 0.08 s vibration gap, and even
        // the longest pattern within a quarter second.
        EXPECT_LE(p.Length(), p.count == 1 ? 0.08f : 0.25f) << name;
    }
    EXPECT_EQ(names.size(), std::size(ALL_PRESETS));
}

TEST(HapticPresets, FailureFeelsHeavierThanASelectionTick) {
    HapticPattern tick = HapticPatternFor(HapticPreset::Selection);
    HapticPattern light = HapticPatternFor(HapticPreset::LightImpact);
    HapticPattern failure = HapticPatternFor(HapticPreset::Failure);
    EXPECT_GT(failure.count, tick.count);
    EXPECT_GT(failure.Length(), light.Length());
    EXPECT_GT(light.pulses[0].lowStrength, tick.pulses[0].lowStrength);
}

TEST(Haptics, RecordingBackendKeepsEveryCallInOrderWithItsTime) {
    Runtime rt;
    auto recorder = std::make_unique<RecordingHaptics>();
    RecordingHaptics* rec = recorder.get();
    auto* haptics = rt.AddSystem(std::make_unique<Haptics>(std::move(recorder)));

    rt.RunFrames(1);
    haptics->Play(HapticPreset::Selection);
    rt.RunFrames(30);
    haptics->Play(HapticPreset::LightImpact);
    haptics->Play(HapticPreset::Failure);

    ASSERT_EQ(rec->Calls().size(), 3u);
    EXPECT_EQ(rec->Calls()[0].preset, HapticPreset::Selection);
    EXPECT_EQ(rec->Calls()[1].preset, HapticPreset::LightImpact);
    EXPECT_EQ(rec->Calls()[2].preset, HapticPreset::Failure);
    EXPECT_EQ(rec->Calls()[2].pattern.count, HapticPatternFor(HapticPreset::Failure).count);
    EXPECT_NEAR(rec->Calls()[1].realTime - rec->Calls()[0].realTime, 0.5, 1e-6);
    EXPECT_EQ(rec->Count(HapticPreset::LightImpact), 1u);
    EXPECT_EQ(rec->Count(HapticPreset::Warning), 0u);
    rec->Clear();
    EXPECT_TRUE(rec->Calls().empty());
}

TEST(Haptics, AdvancedRequirementsComeFromTheBackend) {
    auto recorder = std::make_unique<RecordingHaptics>(true);
    RecordingHaptics* rec = recorder.get();
    Haptics haptics(std::move(recorder));
    EXPECT_TRUE(haptics.MeetsAdvancedRequirements());
    rec->SetMeetsAdvancedRequirements(false);
    EXPECT_FALSE(haptics.MeetsAdvancedRequirements());

    Haptics none;
    EXPECT_STREQ(none.Backend().Name(), "none");
    EXPECT_FALSE(none.MeetsAdvancedRequirements());
    none.Play(HapticPreset::HeavyImpact); // accepted, nothing to render
}

TEST(Haptics, DetectionAlwaysGivesABackend) {
    auto backend = Haptics::DetectBackend();
    ASSERT_NE(backend, nullptr);
    std::string name = backend->Name();
    EXPECT_TRUE(name == "none" || name == "sdl-rumble") << name;
}

TEST(HapticPulseScheduler, FiresEachPulseAtItsTimeAndANewPatternReplacesTheRest) {
    HapticPulseScheduler scheduler;
    std::vector<float> fired; // delays of the pulses fired
    auto fire = [&](const HapticPulse& p) { fired.push_back(p.delay); };

    HapticPattern failure = HapticPatternFor(HapticPreset::Failure);
    ASSERT_EQ(failure.count, 3);
    scheduler.Start(failure, 10.0);
    scheduler.Advance(10.0, fire);
    EXPECT_EQ(fired.size(), 1u);
    scheduler.Advance(10.0 + failure.pulses[1].delay - 0.001, fire);
    EXPECT_EQ(fired.size(), 1u) << "the second pulse waits for its delay";
    scheduler.Advance(10.0 + failure.pulses[1].delay, fire);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(scheduler.Pending(), 1);

    scheduler.Start(HapticPatternFor(HapticPreset::Selection), 10.1);
    scheduler.Advance(11.0, fire);
    ASSERT_EQ(fired.size(), 3u) << "the rest of the failure pattern was dropped";
    EXPECT_FLOAT_EQ(fired[2], 0.0f);
    EXPECT_EQ(scheduler.Pending(), 0);

    scheduler.Start(failure, 20.0);
    scheduler.Clear();
    scheduler.Advance(30.0, fire);
    EXPECT_EQ(fired.size(), 3u);
}

namespace {
/// Hands every pending SDL event to `listener`, as the window does at the start of a frame.
void PollInto(ISdlEventListener& listener) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        listener.FeedSdlEvent(event);
}
} // namespace

TEST(SdlRumbleHaptics, RumblesAnAttachedControllerAtThePatternsStrengths) {
    testsupport::VirtualGamepad pad;
    ASSERT_TRUE(pad.Started()) << SDL_GetError();
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    LogCapture log;
    auto rumble = SdlRumbleHaptics::Open();
    ASSERT_NE(rumble, nullptr);
    EXPECT_TRUE(rumble->HasDevice());
    EXPECT_EQ(rumble->DeviceName(), "Test Pad");
    EXPECT_TRUE(rumble->MeetsAdvancedRequirements());
    EXPECT_EQ(log.Lines().size(), 1u) << "one line names the device";

    Haptics haptics(std::move(rumble));
    haptics.Play(HapticPreset::LightImpact);
    HapticPulse pulse = HapticPatternFor(HapticPreset::LightImpact).pulses[0];
    ASSERT_EQ(pad.rumbles.size(), 1u);
    EXPECT_NEAR(pad.rumbles[0].first, pulse.lowStrength * 65535.0f, 1.0f);
    EXPECT_NEAR(pad.rumbles[0].second, pulse.highStrength * 65535.0f, 1.0f);
}

TEST(SdlRumbleHaptics, FollowsAControllerPluggedInAndOutWhileRunning) {
    testsupport::VirtualGamepad pad;
    ASSERT_TRUE(pad.Started()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    LogCapture log;
    auto rumble = SdlRumbleHaptics::Open();
    ASSERT_NE(rumble, nullptr);
    EXPECT_FALSE(rumble->HasDevice());
    EXPECT_EQ(log.Lines().size(), 1u) << "one line says there is no device yet";
    rumble->Play(HapticRequest{HapticPreset::Selection, HapticPatternFor(HapticPreset::Selection), 0.0});

    ASSERT_TRUE(pad.Plug());
    PollInto(*rumble);
    ASSERT_TRUE(rumble->HasDevice());
    rumble->Play(HapticRequest{HapticPreset::HeavyImpact, HapticPatternFor(HapticPreset::HeavyImpact), 1.0});
    EXPECT_EQ(pad.rumbles.size(), 1u) << "only the request made with the pad attached is felt";

    pad.Unplug();
    PollInto(*rumble);
    EXPECT_FALSE(rumble->HasDevice());
    EXPECT_EQ(rumble->DeviceName(), "");
    rumble->Play(HapticRequest{HapticPreset::HeavyImpact, HapticPatternFor(HapticPreset::HeavyImpact), 2.0});
    EXPECT_EQ(pad.rumbles.size(), 1u);
}
