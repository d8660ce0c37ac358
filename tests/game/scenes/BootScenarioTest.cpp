// The whole game, headless, through the real boot: the splash "Main" on a fresh save, the home
// screen of the first level, a tap to play, a lost level and a retry through the lose screen's
// TRY AGAIN button, with the services usable or not.
#include <string>

#include <gtest/gtest.h>

#include "BootedGameKit.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/MainController.h"
#include "game/scenes/Manager.h"
#include "game/scenes/NoInternetController.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/MainMenuUIState.h"
#include "game/screens/PlaySceneUIController.h"
#include "game/services/ServicesTestKit.h"

namespace {

using bootedgame::FRAME;

struct BootCase {
    const char* profile;
    bool servicesUsable;
};

class BootScenario : public ::testing::TestWithParam<BootCase> {
protected:
    template <class T>
    T* Find() {
        return bootedgame::Find<T>(*rt);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return bootedgame::RunUntil(*rt, done, maxFrames);
    }
    game::PlaySceneController* GameplayAfter(const bootedgame::GameplayHandle& previous) {
        return bootedgame::GameplayAfter(*rt, previous, 1200);
    }
    /// A finger down and up at `where`; the UI reads fingers a frame late, so each change gets two.
    void Tap(const glm::vec2& where) {
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++_finger, where);
        rt->RunFrames(2, FRAME);
        touch->ScriptPointerUp(_finger);
        rt->RunFrames(2, FRAME);
    }

    std::unique_ptr<engine::Runtime> rt;
    int64_t _finger = 0;
};

TEST_P(BootScenario, SplashToHomeToPlayToLoseToTryAgainReplaysTheLevelAndCountsTheAttempt) {
    const BootCase& c = GetParam();
    auto dir = services_test::FreshFolder(std::string("boot_") + c.profile);
    services_test::WriteFile(dir / "service_profile.json",
                             std::string(R"({"profile":")") + c.profile +
                                 R"(","readiness_delay_seconds":0.2,"fetch_latency_seconds":0.1,"attribution_dev_key":"k"})");
    rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
    game::InstallGameSystems(*rt);
    game::GameBootOptions boot;
    boot.dataDir = dir.string();
    ASSERT_TRUE(game::RegisterGame(*rt, boot));

    // The splash is up first, its bar creeping while the services answer.
    rt->RunFrames(2, FRAME);
    game::MainController* splash = Find<game::MainController>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(game::Manager::MainSceneName(), "Main");
    EXPECT_GT(splash->DisplayedProgress(), 0.0f);
    EXPECT_FALSE(splash->IsLevelLoadStarted()) << "the services have not answered yet";
    ASSERT_TRUE(RunUntil([&] { return splash->IsLevelLoadStarted(); }))
        << "the splash goes on whether the services are usable or not";
    ASSERT_TRUE(splash->FirebaseInitSuccess().has_value());
    EXPECT_EQ(*splash->FirebaseInitSuccess(), c.servicesUsable);

    // A fresh save opens level 1 on its home screen.
    game::PlaySceneController* session = GameplayAfter(nullptr);
    ASSERT_NE(session, nullptr);
    const bootedgame::GameplayHandle played(session);
    EXPECT_EQ(Find<game::MainController>(), nullptr) << "the splash is gone";
    EXPECT_EQ(session->BuiltLevel(), 1);
    rt->RunSeconds(0.5, FRAME);
    auto* ui = Find<game::PlaySceneUIController>();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(dynamic_cast<game::MainMenuUIState*>(ui->CurrentState()), nullptr) << "the home screen";
    EXPECT_FALSE(session->IsLevelStarted());
    const int attempts = game::SaveManager::PlayerProgressData().TimePlayedPerLevel;

    // The first touch in the play area starts the run.
    Tap({270.0f, 400.0f});
    ASSERT_TRUE(session->IsLevelStarted());
    rt->RunSeconds(0.5, FRAME);
    session->LoseLevel();

    game::LoseSceneController* lose = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        lose = Find<game::LoseSceneController>();
        return lose != nullptr && game::Manager::TopController() == lose;
    }));
    if (!c.servicesUsable) {
        // Offline, the no-internet popup covers the game with time stopped, the lose screen
        // included: it stays on top of it until the network is back.
        ASSERT_TRUE(RunUntil([&] {
            auto* popup = game::NoInternetController::Instance();
            return popup != nullptr && game::Manager::TopController() == popup && !rt->Scenes().Busy();
        })) << "the popup covers the lose screen";
        rt->RunSeconds(1.0, FRAME);
        EXPECT_EQ(game::Manager::TopController(), game::NoInternetController::Instance());
        EXPECT_EQ(rt->GetTime().TimeScale(), 0.0f);
        rt->GetSystem<engine::Device>()->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(RunUntil([&] { return game::Manager::TopController() == lose && !rt->Scenes().Busy(); }))
            << "the lose screen is back once the network is";
        EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
    }
    rt->RunSeconds(1.0, FRAME); // the panels scale in
    engine::ui::Button* tryAgain = lose->_tryAgainButton.Get();
    ASSERT_NE(tryAgain, nullptr);
    Tap(tryAgain->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());

    game::PlaySceneController* replay = GameplayAfter(played);
    ASSERT_NE(replay, nullptr) << "TRY AGAIN loads the gameplay scene again";
    EXPECT_EQ(replay->BuiltLevel(), 1) << "the same level";
    EXPECT_EQ(game::SaveManager::PlayerProgressData().TimePlayedPerLevel, attempts + 1);
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 1);
    EXPECT_EQ(Find<game::LoseSceneController>(), nullptr);

    rt.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(BootScenario, TheSplashBarCreepsWhileTheBootWaitsAndRisesOnceTheLevelLoads) {
    auto dir = services_test::FreshFolder("boot_bar");
    services_test::WriteFile(dir / "service_profile.json",
                             R"({"profile":"normal","readiness_delay_seconds":0.3,"fetch_latency_seconds":0.1,"attribution_dev_key":"k"})");
    rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
    game::InstallGameSystems(*rt);
    game::GameBootOptions boot;
    boot.dataDir = dir.string();
    ASSERT_TRUE(game::RegisterGame(*rt, boot));
    rt->RunFrames(1, FRAME);
    engine::Ref<game::MainController> splash = Find<game::MainController>();
    ASSERT_NE(splash.Get(), nullptr);

    // Frame by frame, the bar's step: the creep until the level load starts, then the rise.
    int creeping = 0, rising = 0;
    // The boot waits for the services and then for the ads layer's start.
    for (int frame = 0; frame < 240 && splash.Get() != nullptr; ++frame) {
        const bool loading = splash->IsLevelLoadStarted();
        const float before = splash->DisplayedProgress();
        rt->Frame(FRAME);
        if (splash.Get() == nullptr || splash->DisplayedProgress() >= 1.0f)
            break;
        const float step = splash->DisplayedProgress() - before;
        if (!loading && !splash->IsLevelLoadStarted()) {
            ++creeping;
            EXPECT_NEAR(step, game::MainController::BAR_CREEP_PER_FRAME, 1e-5f) << "frame " << frame;
        } else if (loading) {
            ++rising;
            EXPECT_NEAR(step, game::MainController::BAR_RISE_PER_FRAME, 1e-5f) << "frame " << frame;
        }
    }
    EXPECT_GE(creeping, 2) << "the boot takes several frames before the level load";
    EXPECT_GE(rising, 2) << "the splash shows the rise before the loading screen replaces it";
    rt.reset();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Services, BootScenario,
                         ::testing::Values(BootCase{"normal", true}, BootCase{"offline", false}),
                         [](const auto& info) { return std::string(info.param.profile); });

} // namespace
