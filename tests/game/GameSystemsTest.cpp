#include <memory>

#include <gtest/gtest.h>

#include "engine/haptics/HapticPreset.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/WindowSystem.h"
#include "engine/core/Runtime.h"
#include "game/GameSystems.h"
#include "support/VirtualGamepad.h"

// The window mode vibrates the controller it finds, and one plugged in later reaches the
// game through the window's events; a headless run never vibrates.
TEST(GameSystems, TheWindowModeRumblesAControllerPluggedInWhileItRuns) {
    testsupport::VirtualGamepad pad;
    ASSERT_TRUE(pad.Started()) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::RuntimeOptions options;
    options.headless = false;
    engine::Runtime rt(options);
    rt.AddSystem(std::make_unique<engine::WindowSystem>(nullptr));
    game::InstallGameSystems(rt);
    auto* haptics = rt.GetSystem<engine::Haptics>();
    ASSERT_NE(haptics, nullptr);
    EXPECT_STREQ(haptics->Backend().Name(), "sdl-rumble");

    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    rt.RunFrames(2);
    haptics->Play(engine::HapticPreset::Failure);
    rt.RunFrames(30);
    // The first pulse plays with the call and the last one frames later. (SDL folds a pulse
    // into the one still playing at the same strengths, so the middle one may not show.)
    engine::HapticPattern failure = engine::HapticPatternFor(engine::HapticPreset::Failure);
    ASSERT_GE(pad.rumbles.size(), 2u);
    EXPECT_NEAR(pad.rumbles.front().first, failure.pulses[0].lowStrength * 65535.0f, 1.0f);
    EXPECT_NEAR(pad.rumbles.back().first, failure.pulses[failure.count - 1].lowStrength * 65535.0f, 1.0f);
    EXPECT_TRUE(haptics->MeetsAdvancedRequirements());
}

TEST(GameSystems, AHeadlessRunHasNoVibration) {
    testsupport::VirtualGamepad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    engine::Runtime rt;
    game::InstallGameSystems(rt);
    auto* haptics = rt.GetSystem<engine::Haptics>();
    ASSERT_NE(haptics, nullptr);
    EXPECT_STREQ(haptics->Backend().Name(), "none");
    haptics->Play(engine::HapticPreset::Failure);
    EXPECT_TRUE(pad.rumbles.empty());
}
