#pragma once
// Shared scaffolding of the sound tests: a runtime with the game's assets, a virtual audio
// output mixed on the frame clock, recorded vibrations and a memory settings store.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/content/AudioTemplates.h"
#include "game/progression/SaveManager.h"

namespace audiokit {

class GameAudioTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        game::SaveManager::SetStore(&store);
        engine::AudioDeviceOptions options;
        options.output = engine::AudioOutput::Virtual;
        audio = rt.AddSystem(std::make_unique<engine::AudioSystem>(options));
        auto backend = std::make_unique<engine::RecordingHaptics>();
        vibrations = backend.get();
        haptics = rt.AddSystem(std::make_unique<engine::Haptics>(std::move(backend)));
        engine::RegisterAudioClipLoader(rt.GetResources(), ".ogg");
        game::RegisterAudioTemplates(rt.GetResources());
    }

    /// Runs frames for `seconds` of game time (whole frames, rounded up).
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME)
            rt.Frame(FRAME);
    }

    engine::Runtime rt{game::GameRuntimeOptions()};
    engine::MemorySettingsStore store;
    engine::AudioSystem* audio = nullptr;
    engine::Haptics* haptics = nullptr;
    engine::RecordingHaptics* vibrations = nullptr;
};

} // namespace audiokit
