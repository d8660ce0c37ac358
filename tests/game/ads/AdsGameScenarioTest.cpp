// The whole game, headless, through the real boot with the real ads layer and its mediation
// stand-in, under each ads profile: five levels played (a win, a loss and its retry, the boss
// with its rewarded offer, one more win), then a second launch with its splash ad, and the
// analytics export read back. The game never hangs and never leaves time frozen.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "sdk/mediation/StandInMediation.h"
#include "game/crowd/CharacterController.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/WinBossSceneController.h"
#include "game/screens/WinClassicSceneController.h"
#include "game/services/ServicesTestKit.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct ProfileCase {
    const char* profile;
    bool adsFill;  ///< interstitials and rewarded ads are shown
    bool failures; ///< load failures are reported
    bool noAds;    ///< no full-screen ad can show at all
};
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.profile; }

class AdsGameScenario : public ::testing::TestWithParam<ProfileCase> {
protected:
    void SetUp() override { engine::Log::SetEcho(getenv("ADS_ECHO") != nullptr); }

    void Boot(const std::filesystem::path& dir) {
        _current = nullptr;
        _handedOut = false;
        rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::InstallGameSystems(*rt);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        ASSERT_TRUE(game::RegisterGame(*rt, boot));
        game::Manager::SetSceneFadeDuration(0.0f);
        auto& events = game::TarvikAdsManagerCallbacks::Get();
        events.Interstitial.OnInterstitialDisplayedEvent.Add([this](const game::AdData&) { ++interstitials; });
        events.Rewarded.OnRewardedDisplayedEvent.Add([this](const game::AdData&) { ++rewardedShown; });
        events.OpenAd.OnOpenAdDisplayedEvent.Add([this](const game::AdData&) { ++openAds; });
    }
    template <class T>
    T* Find() {
        auto found = rt->GetWorld().FindObjectsOfType<T>();
        return found.empty() ? nullptr : found.front();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done())
                return true;
            rt->Frame(FRAME);
        }
        return done();
    }
    /// The gameplay scene loaded after the one handed out last went (a new one may sit at the
    /// same address, so the last one is followed by a handle, taken while it lived).
    game::PlaySceneController* NextGameplay(game::PlaySceneController* /*previous*/) {
        game::PlaySceneController* next = nullptr;
        RunUntil([&] {
            next = game::PlaySceneController::Instance();
            return next != nullptr && (!_handedOut || _current.Get() == nullptr) &&
                   game::Manager::MainSceneName() == game::PlaySceneController::GAMEPLAY_SCENE && !rt->Scenes().Busy();
        });
        if (next == nullptr || (_handedOut && _current.Get() != nullptr)) {
            ADD_FAILURE() << "no new gameplay: main scene " << game::Manager::MainSceneName() << ", time scale "
                          << rt->GetTime().TimeScale();
            return nullptr;
        }
        _current = next;
        _handedOut = true;
        return next;
    }
    void Tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++_finger, button->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());
        rt->RunFrames(2, FRAME);
        touch->ScriptPointerUp(_finger);
        rt->RunFrames(2, FRAME);
    }
    /// Starts the level with a touch and runs a crowd strong enough to get through to its
    /// ending (the ads are under test here, not the player's steering).
    void RunToTheEnd(game::PlaySceneController* session) {
        EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f) << "a level starts with time running";
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++_finger, {270, 300});
        rt->RunFrames(3, FRAME);
        if (auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get()))
            crowd->UpdateStickmanNumber(200, true);
        RunUntil([&] { return session->GetIfReachedEndLevel() || session->IsLevelEnded(); }, 120.0);
        touch->ScriptPointerUp(_finger);
    }
    /// Plays the level to its ending and wins it as the ending does once its count is done.
    void PlayLevel(game::PlaySceneController* session) {
        RunToTheEnd(session);
        ASSERT_TRUE(session->GetIfReachedEndLevel());
        session->WinLevel(session->GetRewardData());
    }
    /// Wins the level on the classic win screen and taps its NEXT button once the screen's ad
    /// moment is over.
    void WinAndTapNext(game::PlaySceneController* session) {
        rt->RunSeconds(1.0, FRAME);
        PlayLevel(session);
        auto* win = OnTop<game::WinClassicSceneController>();
        ASSERT_NE(win, nullptr);
        WaitForTheAdToClose();
        Tap(win->_nextLevelButton.Get());
    }
    /// Until no ad is fetched (the loading overlay takes every tap) or on screen (a test ad
    /// closes by itself at its end), then the screen's own presentation.
    void WaitForTheAdToClose() {
        auto* standIn = dynamic_cast<sdk::StandInMediation*>(game::MediationSdk::Service());
        ASSERT_NE(standIn, nullptr) << "the real stand-in";
        EXPECT_TRUE(RunUntil([&] {
            game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
            return ads != nullptr && !ads->IsLoadingOn() && standIn->Presenter().Current() == nullptr;
        }, 30.0)) << "the ad moment ends";
        rt->RunSeconds(1.5, FRAME);
    }
    template <class T>
    T* OnTop() {
        T* screen = nullptr;
        RunUntil([&] {
            screen = Find<T>();
            return screen != nullptr && game::Manager::TopController() == screen;
        });
        return screen;
    }

    engine::Ref<game::PlaySceneController> _current;
    bool _handedOut = false;
    std::unique_ptr<engine::Runtime> rt;
    int interstitials = 0, rewardedShown = 0, openAds = 0;
    int64_t _finger = 0;
};

std::vector<nlohmann::json> ExportedEvents(const std::filesystem::path& dir) {
    const std::string file = (dir / "export.jsonl").string();
    pid_t child = fork();
    if (child == 0) {
        execl(CROWDRUN_APP_PATH, CROWDRUN_APP_PATH, "--data-dir", dir.c_str(), "--analytics-export", file.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<nlohmann::json> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        rows.push_back(nlohmann::json::parse(line));
    return rows;
}

} // namespace

TEST_P(AdsGameScenario, FiveLevelsAndASecondLaunchPlayThroughEveryAdMoment) {
    const ProfileCase& c = GetParam();
    auto dir = services_test::FreshFolder(std::string("ads_") + c.profile);
    services_test::WriteFile(dir / "service_profile.json",
                             std::string(R"({"profile":"normal","readiness_delay_seconds":0,"fetch_latency_seconds":0,)") +
                                 R"("attribution_dev_key":"k","ads_profile":")" + c.profile + R"(","ads_seed":7})");
    Boot(dir);

    // Level 1, won: the classic win screen's interstitial is allowed from level 2 on.
    game::PlaySceneController* session = NextGameplay(nullptr);
    ASSERT_NE(session, nullptr) << "the boot ends on level 1 whatever the ads do";
    EXPECT_EQ(session->BuiltLevel(), 1);
    EXPECT_EQ(openAds, 0) << "no splash ad on the first launch";
    ASSERT_NO_FATAL_FAILURE(WinAndTapNext(session));
    const int afterFirstWin = interstitials;

    // Level 2, lost: TRY AGAIN shows the interstitial once the gap since the last has passed.
    session = NextGameplay(session);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->BuiltLevel(), 2);
    rt->RunSeconds(1.0, FRAME);
    auto* touch = rt->GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(++_finger, {270, 300});
    rt->RunSeconds(1.0, FRAME);
    touch->ScriptPointerUp(_finger);
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr);
    crowd->UpdateStickmanNumber(-crowd->GetNumberOfStickman(), true);
    auto* lose = OnTop<game::LoseSceneController>();
    ASSERT_NE(lose, nullptr);
    rt->RunSeconds(21.0, FRAME); // past the 20 s between interstitials
    Tap(lose->_tryAgainButton.Get());
    WaitForTheAdToClose();
    session = NextGameplay(session);
    ASSERT_NE(session, nullptr) << "the lose screen's interstitial always leads on";
    EXPECT_EQ(session->BuiltLevel(), 2);
    if (c.adsFill) {
        EXPECT_EQ(interstitials, afterFirstWin + 1) << "the lose screen showed an interstitial";
    }

    // Level 2 again, won; then level 3, the boss, whose rewarded offer pays once.
    ASSERT_NO_FATAL_FAILURE(WinAndTapNext(session));
    session = NextGameplay(session);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->BuiltLevel(), 3);
    rt->RunSeconds(1.0, FRAME);
    RunToTheEnd(session);
    ASSERT_TRUE(session->GetIfReachedEndLevel());
    // The endings report every win as classic, so a won boss fight opens the classic screen;
    // marking the win as the boss's (as the boss ending would) opens the boss win screen and
    // its rewarded offer through the same WinLevel.
    session->GetRewardData().GameEndLevelType = game::EndLevelType::boss;
    session->WinLevel(session->GetRewardData());
    auto* boss = OnTop<game::WinBossSceneController>();
    ASSERT_NE(boss, nullptr) << "level 3 ends on the boss win screen";
    rt->RunSeconds(1.0, FRAME);
    engine::ISettingsStore* store = game::SaveManager::Store();
    ASSERT_NE(store, nullptr);
    const int rewardsBefore = store->GetInt("reward_shown");
    Tap(boss->_claimRewardButton.Get());
    WaitForTheAdToClose();
    Tap(boss->_claimRewardButton.Get()); // a second tap claims nothing more
    session = NextGameplay(session);
    ASSERT_NE(session, nullptr) << "the boss screen pays and leads on, ad or not";
    EXPECT_EQ(session->BuiltLevel(), 4);
    EXPECT_LE(rewardedShown, 1);
    if (c.adsFill) {
        EXPECT_EQ(rewardedShown, 1);
        EXPECT_EQ(store->GetInt("reward_shown"), rewardsBefore + 1) << "the watched ad is counted once";
        EXPECT_EQ(store->GetInt("RewardAdClosedTotal"), 1);
    } else {
        EXPECT_LE(store->GetInt("reward_shown"), rewardsBefore + 1);
    }

    // Level 4, won.
    ASSERT_NO_FATAL_FAILURE(WinAndTapNext(session));
    session = NextGameplay(session);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->BuiltLevel(), 5);
    rt->RunSeconds(2.0, FRAME);
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
    rt.reset();

    // The second launch: the splash app-open ad, then level 5.
    Boot(dir);
    session = NextGameplay(nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->BuiltLevel(), 5);
    if (c.adsFill) {
        EXPECT_EQ(openAds, 1) << "the splash ad of the second launch";
    }
    rt->RunSeconds(1.0, FRAME);
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
    rt.reset();

    std::multiset<std::string> names;
    for (const auto& row : ExportedEvents(dir))
        names.insert(row["event_name"].get<std::string>());
    if (c.adsFill) {
        for (const char* expected : {"paid_ad_interstitial", "paid_ad_rewarded", "paid_ad_open_ads", "paid_ad_banner",
                                     "ad_impression", "ad_reward_completion", "InterClose", "RewardedComplete"})
            EXPECT_GE(names.count(expected), 1u) << expected;
    }
    if (c.failures) {
        EXPECT_GE(names.count("ad_error_load"), 1u);
    }
    if (c.noAds) {
        EXPECT_EQ(interstitials + rewardedShown + openAds, 0);
        EXPECT_EQ(names.count("paid_ad_rewarded") + names.count("paid_ad_interstitial"), 0u);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Profiles, AdsGameScenario,
                         ::testing::Values(ProfileCase{"fill", true, false, false},
                                           ProfileCase{"no-fill", false, true, true},
                                           ProfileCase{"slow", false, false, false},
                                           ProfileCase{"offline", false, true, true},
                                           ProfileCase{"flaky", false, false, false},
                                           ProfileCase{"consent", true, false, false}),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             std::erase(name, '-');
                             return name;
                         });
