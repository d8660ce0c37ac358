// The whole game, headless, listening to the virtual output: the gameplay scene is silent
// until the first touch starts the run, and then the theme (and the steps) are heard.

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/audio/BopkinAudio.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/audio/ThemeMusic.h"
#include "game/content/AudioTemplates.h"
#include "game/content/GameContent.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

// The running steps are muted so that what the output records is the theme alone.
float PeakAfterFirstTouch(bool musicOn, float* peakBefore) {
    // Declared before the runtime and so destroyed after it: the save manager gets its address and
    // may use it as long as the game runs.
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::SaveManager::SetStore(&store);
    // Must be set before the run starts, because the theme goes by the switch at the moment it is
    // told to play.
    game::SaveManager::PlayerSettingData().IsMusicOn = musicOn;
    game::InstallGameSystems(rt);
    game::RegisterGameContent(rt);
    engine::GameObject* managerObject = rt.GetResources().Instantiate(game::SOUND_VIBRATION_MANAGER_TEMPLATE);
    // ASSERT macros cannot be used in a function that returns a value, so a failed set-up is
    // recorded here and the -1 merely leaves the function.
    EXPECT_NE(managerObject, nullptr);
    if (managerObject == nullptr)
        return -1.0f;
    managerObject->GetTransform().Find("RunLoop")->Owner().GetComponent<engine::AudioSource>()->SetMute(true);
    // Without a fade the gameplay scene is up within the ten frames run below.
    game::Manager::SetSceneFadeDuration(0.0f);
    game::SaveManager::PlayerProgressData().UnlockedLevel = 1;
    EXPECT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
    rt.RunFrames(10);
    auto* theme = rt.GetWorld().FindObjectOfType<game::ThemeMusic>();
    EXPECT_NE(theme, nullptr) << "the crowd carries the theme";
    if (theme == nullptr)
        return -1.0f;
    EXPECT_FALSE(theme->AudioClips().empty());
    EXPECT_TRUE(theme->Owner().GetComponent<game::BopkinAudio>()->Source()->IsPlaying()) << "looping silently";
    engine::AudioDevice& output = rt.GetSystem<engine::AudioSystem>()->Device();
    EXPECT_TRUE(output.IsVirtual());

    // Measures from here, after the scene has settled, over 120 frames or 2 s.
    output.ResetVirtualPeak();
    rt.RunFrames(120);
    *peakBefore = output.VirtualPeak();

    auto* touch = rt.GetSystem<engine::TouchInput>();
    // The touch stays down during the whole measurement and is lifted only at the end. Five frames
    // give the game time to see it and start the level.
    touch->ScriptPointerDown(1, {270.0f, 300.0f});
    rt.RunFrames(5);
    EXPECT_TRUE(game::PlaySceneController::Instance()->IsLevelStarted());
    EXPECT_TRUE(game::SoundVibrationManager::Current()->IsRunLoopPlaying());
    // Drops the peak of the silent part, so that the value returned belongs to the run alone.
    output.ResetVirtualPeak();
    rt.RunFrames(120);
    touch->ScriptPointerUp(1);
    return output.VirtualPeak();
}

TEST(ThemeOnFirstTouch, TheThemeIsHeardFromTheFirstTouchWhenMusicIsOn) {
    struct Case {
        bool musicOn;
        bool heard;
    };
    // Each case builds a store and a runtime of its own. The case with music off shows that the
    // peak in the other one comes from the theme and not from some other sound.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        float before = -1.0f;
        float after = PeakAfterFirstTouch(c.musicOn, &before);
        EXPECT_LT(before, 1e-3f) << "silent before the run, music " << c.musicOn;
        if (c.heard)
            EXPECT_GT(after, 0.1f) << "the theme is heard";
        else
            EXPECT_LT(after, 1e-3f) << "music off: the theme stays silent";
    }
}

} // namespace
