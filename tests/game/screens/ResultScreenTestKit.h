#pragma once
// Shared scaffolding of the result screen tests: the real game content on a headless runtime,
// recording sound and ads services, taps through the UI system and the saved coins.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/input/TouchInput.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/level/PlaySceneController.h"
#include "game/level/RewardData.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/SoundVibration.h"

namespace resulttest {

/// Every sound and vibration asked for, in order.
class RecordingSounds : public game::ISoundVibration {
public:
    std::vector<std::string> sounds;
    std::vector<engine::HapticPreset> vibrations;

    void PlayWinSound() override { sounds.push_back("Win"); }
    void PlayCoinrewardSound() override { sounds.push_back("Coinreward"); }
    void PlayCoinFlySound() override { sounds.push_back("CoinFly"); }
    void PlayButtonUISound() override { sounds.push_back("ButtonUI"); }
    void PlayPrizeOpenPanelSound() override { sounds.push_back("PrizeOpenPanel"); }
    void PlayLoseSound() override { sounds.push_back("Lose"); }
    void Vibrate(engine::HapticPreset preset) override { vibrations.push_back(preset); }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == sound ? 1 : 0;
        return n;
    }
};

/// Answers as told: at once, or when the test calls Answer*.
class ScriptedAds : public game::IAdsService {
public:
    bool interstitialAllowed = false;
    bool rewardedWatched = false;
    bool answerAtOnce = true;
    std::vector<std::string> interstitials; ///< placements asked for
    std::vector<std::string> rewarded;
    int tracked = 0;
    std::function<void()> pendingInterstitial;
    std::function<void(bool)> pendingRewarded;

    bool CanShowInterstial() override { return interstitialAllowed; }
    void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) override {
        interstitials.push_back(placement);
        if (answerAtOnce)
            onClosed();
        else
            pendingInterstitial = std::move(onClosed);
    }
    void ShowRewarded(const std::string& placement, std::function<void(bool)> onFinished) override {
        rewarded.push_back(placement);
        if (answerAtOnce)
            onFinished(rewardedWatched);
        else
            pendingRewarded = std::move(onFinished);
    }
    void TrackNumberOfRewardShownAndLogToFirebase() override { ++tracked; }
};

class ResultScreens : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    using GameplayHandle = engine::Ref<const game::PlaySceneController>;

    void SetUp() override {
        game::SaveManager::SetStore(&store);
        game::Analytics::SetSink(&analytics);
        game::Manager::SetSceneFadeDuration(0.0f);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::SoundVibration::SetManager(&sounds);
    }

    /// Loads a fresh gameplay scene as the main screen (the saved level's) and waits for it.
    game::PlaySceneController* StartGameplay() {
        const GameplayHandle previous(game::PlaySceneController::Instance());
        EXPECT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        return NextGameplay(previous);
    }
    /// Opens `scene` over the gameplay scene (started first if none is up) with the address of
    /// `reward`, and runs frames until its controller is set up and on top.
    template <class T>
    T* Open(const std::string& scene, game::RewardData& reward) {
        if (game::PlaySceneController::Instance() == nullptr)
            StartGameplay();
        underScreen = game::PlaySceneController::Instance();
        EXPECT_TRUE(game::Manager::Add(scene, std::any(&reward)));
        T* screen = nullptr;
        RunUntil([&] {
            screen = Find<T>();
            return screen != nullptr && game::Manager::TopController() == screen;
        });
        return screen;
    }
    template <class T>
    T* Find() {
        auto found = rt.GetWorld().FindObjectsOfType<T>();
        return found.empty() ? nullptr : found.front();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            rt.Frame(FRAME);
        }
        return done();
    }
    /// A finger down and up on the button's centre through touch input and the UI system.
    /// The UI system reads the fingers touch input took in at the previous frame's start, so
    /// each change is given two frames.
    void Tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++_finger, button->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());
        rt.RunFrames(2, FRAME);
        touch->ScriptPointerUp(_finger);
        rt.RunFrames(2, FRAME);
    }
    /// Two fingers tapping the button in the same frames: both clicks arrive before the screen
    /// stack's input blocker of a starting scene change could catch the second.
    void DoubleTap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* touch = rt.GetSystem<engine::TouchInput>();
        const glm::vec2 centre = button->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter();
        const int64_t first = ++_finger, second = ++_finger;
        touch->ScriptPointerDown(first, centre);
        touch->ScriptPointerDown(second, centre + glm::vec2(4.0f, 0.0f));
        rt.RunFrames(2, FRAME);
        touch->ScriptPointerUp(first);
        touch->ScriptPointerUp(second);
        rt.RunFrames(2, FRAME);
    }
    /// The coins of the inventory record as last saved (not the live copy).
    float SavedCoins() const {
        const std::string text = store.GetString("PlayerInventory");
        if (text.empty())
            return -1.0f;
        return nlohmann::json::parse(text).value("Coin", -1.0f);
    }
    /// Runs until a gameplay scene other than `previous` is active. `previous` is a handle taken
    /// while it lived: the next scene's controller may be made at the address the last one left.
    game::PlaySceneController* NextGameplay(const GameplayHandle& previous) {
        game::PlaySceneController* next = nullptr;
        const bool found = RunUntil([&] {
            next = game::PlaySceneController::Instance();
            return next != nullptr && next != previous.Get() && game::Manager::MainSceneName() == "GamePlayScene" &&
                   !rt.Scenes().Busy();
        });
        return found ? next : nullptr;
    }

    /// Runs until the gameplay scene after the one the last screen opened over is up.
    game::PlaySceneController* NextLevelLoaded() { return NextGameplay(underScreen); }

    engine::MemorySettingsStore store;
    game::RecordingAnalyticsSink analytics;
    RecordingSounds sounds;
    engine::Runtime rt{game::GameRuntimeOptions()};
    /// The gameplay scene the last Open put its screen over.
    GameplayHandle underScreen;

private:
    int64_t _finger = 0;
};

} // namespace resulttest
