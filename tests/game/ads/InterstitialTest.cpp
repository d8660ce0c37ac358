// Interstitials over the real mediation stand-in: the gap between two ads (the remote value
// too), the remote placement switch, one answer per request at the moment the ad shows, the
// bounded wait for an ad still loading, and the load retries' growing delays.
#include "AdsTestKit.h"

#include "game/GameAdsService.h"
#include "game/ads/AbstractInterstitial.h"
#include "game/ads/MaxAdsManager.h"
#include "game/services/RemoteConfigController.h"

using adstest::AdsTest;
using adstest::FRAME;

namespace {

// One timing of a second request: the gap in force, the moment of asking and the outcome expected.
struct GapCase {
    const char* name;
    const char* remoteGap; ///< "time_between_inter_sec", or null for the default of 20 s
    double secondAfter;    ///< seconds of play after the first ad showed
    bool secondShows;
};
// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes.
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class InterstitialGap : public AdsTest, public ::testing::WithParamInterface<GapCase> {};

} // namespace

// Shows a first ad, lets it close, waits until secondAfter seconds have passed since it was
// displayed, then asks again. With the default gap, asking at 10 s gets an answer but no ad, and
// asking at 21 s gets both.
TEST_P(InterstitialGap, TheSecondRequestShowsOnlyOnceTheGapHasPassed) {
    const GapCase& c = GetParam();
    if (c.remoteGap != nullptr)
        host.remote["time_between_inter_sec"] = c.remoteGap;
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    int displayed = 0;
    double shownAt = 0.0; // game time
    Events().Interstitial.OnInterstitialDisplayedEvent.Add([&](const game::AdData&) {
        ++displayed;
        // The gap is measured from the moment the ad is displayed, not from the request or the
        // close.
        shownAt = rt.GetTime().GameTime();
    });

    int answers = 0;
    ads.ShowInterstitial(std::string("301"), [&] { ++answers; });
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }, 2.0));
    EXPECT_EQ(displayed, 1) << "the first request of a launch shows an ad (the gap counter starts at 999)";
    ASSERT_TRUE(RunUntil([&] { return !ads.IsShowingInterstitial(); }, 10.0)) << "the test ad closes at its end";
    rt.RunSeconds(2.0, FRAME); // the next ad loads

    ASSERT_TRUE(RunUntil([&] { return rt.GetTime().GameTime() - shownAt >= c.secondAfter; }, 60.0));
    // Taken just before the second request, so the difference below counts only what that request
    // showed.
    const int before = displayed;
    ads.ShowInterstitial(std::string("301"), [&] { ++answers; });
    // No frame has run since the request, so a refusal must call back inside ShowInterstitial
    // itself.
    if (!c.secondShows) {
        EXPECT_EQ(answers, 2) << "answered at once, within the gap";
    }
    // Holds at once for a refused request. The half second after it gives a wrongly shown ad or a
    // repeated answer time to appear.
    ASSERT_TRUE(RunUntil([&] { return answers == 2; }, 9.0));
    rt.RunSeconds(0.5, FRAME);
    EXPECT_EQ(displayed - before, c.secondShows ? 1 : 0);
    EXPECT_EQ(answers, 2) << "each request is answered exactly once";
}

// The two remote cases would turn out the other way under the default of 20 s: 6 s is past a gap
// of 5 but not of 20, and 30 s is past 20 but not 40. They pass only if the remote value is really
// used.
INSTANTIATE_TEST_SUITE_P(Rules, InterstitialGap,
                         ::testing::Values(GapCase{"TenSecondsIntoTheDefaultGap", nullptr, 10.0, false},
                                           GapCase{"PastTheDefaultGap", nullptr, 21.0, true},
                                           GapCase{"PastAShorterRemoteGap", "5", 6.0, true},
                                           GapCase{"WithinALongerRemoteGap", "40", 30.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AnInterstitialPlacementSwitchedOffRemotelyAnswersAtOnceWithoutAnAd) {
    // Both members name placement 301 and disagree about it, so reading the first one instead of
    // the last would show an ad.
    host.remote["ads_placement_config_2"] =
        R"({"old":[{"placementID":301,"show":true}],"current":[{"placementID":301,"show":false,"priority":[5]}]})";
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    int displayed = 0;
    Events().Interstitial.OnInterstitialDisplayedEvent.Add([&](const game::AdData&) { ++displayed; });
    int answers = 0;
    ads.ShowInterstitial(std::string("301"), [&] { ++answers; });
    EXPECT_EQ(answers, 1) << "the last member of the table switches 301 off";
    EXPECT_FALSE(ads.IsLoadingOn());
    // Two more seconds let a delayed ad or a second answer show up before the counts are checked
    // again.
    rt.RunSeconds(2.0, FRAME);
    EXPECT_EQ(displayed, 0);
    EXPECT_EQ(answers, 1);
}

// SetUpAds makes the manager available but does not initialize it, so the first requests here meet
// a manager that has not started.
TEST_F(AdsTest, BeforeTheStartEveryRequestAnswersAtOnceAndASecondStartIsIgnored) {
    SetUpAds();
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    int closed = 0;
    // Empty until the callback runs, which tells "answered false" from "never answered".
    std::optional<bool> earned;
    ads->ShowInterstitial(std::string("301"), [&] { ++closed; });
    ads->ShowReward(std::string("201"), [&](bool e) { earned = e; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, std::optional<bool>(false));
    EXPECT_FALSE(ads->CanShowInterstitialAd(std::nullopt));
    Start();
    int second = 0;
    ads->Initialize([&](bool) { ++second; });
    rt.RunSeconds(10.0, FRAME);
    EXPECT_EQ(second, 0) << "only the first Initialize counts";
}

// Checks the short wait and its side effect: the loading state and the stopped game time last
// exactly as long as the request is pending.
TEST_F(AdsTest, WithoutWaitingForLoadsARequestWithNoReadyAdGivesUpAfterHalfASecond) {
    sdk::MediationProfile slow = *sdk::MediationProfile::Named("slow");
    SetUpAds(slow);
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    // With no preloads and a slow service, the request below finds no ad ready. Both settings are
    // changed before Start so that they already hold during it.
    ads->generalSetting.PreloadAds.clear();
    ads->interstitialSetting.WaitForLoadingAdIfNotReady = false;
    Start(0.0);
    const float scale = rt.GetTime().TimeScale();
    int answers = 0;
    // Unscaled time is needed here because the time scale drops to 0 during the wait, and game
    // time would show no progress.
    const double asked = rt.GetTime().UnscaledTime();
    double answeredAt = 0.0;
    ads->ShowInterstitial(std::string("301"), [&] {
        ++answers;
        answeredAt = rt.GetTime().UnscaledTime();
    });
    EXPECT_TRUE(ads->IsLoadingOn());
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f) << "game time stands while the ad is fetched";
    ASSERT_TRUE(RunUntil([&] { return answers > 0; }, 3.0));
    // Accepts 0.45 to 0.65 s, which covers the half second and several frames of 1/60 s.
    EXPECT_NEAR(answeredAt - asked, 0.55, 0.1);
    EXPECT_FALSE(ads->IsLoadingOn());
    EXPECT_EQ(rt.GetTime().TimeScale(), scale) << "and runs again once the request gave up";
    // A load that finishes after the request gave up must not answer it again.
    rt.RunSeconds(1.0, FRAME);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdsTest, LoadFailuresRetryAfterTwoFourEightUpToSixtyFourSeconds) {
    SetUpAds(*sdk::MediationProfile::Named("no-fill"));
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    // Only interstitials are preloaded, so failures of other formats do not add to the
    // "ad_error_load" count compared below.
    ads->generalSetting.PreloadAds = {game::AdFormat::Interstitial};
    // Capturing begins before the start so that the first failure's line is included.
    engine::LogCapture log;
    Start(0.0);
    // Each retry waits its delay of game time, then the stand-in answers "no fill" after its
    // latency of 0.5 s: the failures come 0.5, 2.5, 4.5, 8.5, ... seconds apart.
    rt.RunSeconds(2.0 + 4.0 + 8.0 + 16.0 + 32.0 + 64.0 + 64.0 + 5.0, FRAME);
    std::vector<std::string> delays;
    // "Retry_after_" has 12 characters, so the text from at + 12 on is the delay, such as
    // "2.0_Second".
    for (const auto& line : log.Lines())
        if (auto at = line.message.find("Retry_after_");
            at != std::string::npos && line.message.find("InterstitialAD_") != std::string::npos)
            delays.push_back(line.message.substr(at + 12));
    // The seventh failure falls about 129.5 s after the first load: seven latencies of 0.5 s and
    // delays of 2 + 4 + 8 + 16 + 32 + 64 = 126 s. It logs the second 64 s delay. The run of 195 s
    // can hold a further failure, so only the first seven are compared.
    ASSERT_GE(delays.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(delays.begin(), delays.begin() + 7),
              (std::vector<std::string>{"2.0_Second", "4.0_Second", "8.0_Second", "16.0_Second", "32.0_Second",
                                        "64.0_Second", "64.0_Second"}));
    EXPECT_EQ(host.Count("ad_error_load"), static_cast<int>(delays.size()));
    EXPECT_EQ(adstest::Text(*host.Last("ad_error_load"), "placement_id"), "300");
    EXPECT_EQ(adstest::Text(*host.Last("ad_error_load"), "error_reason"), "No fill");
}

// The manager is set up but never started, so the answer here follows from the level alone.
TEST_F(AdsTest, TheFirstLevelsRuleIsTheGamesRemoteLevelCount) {
    SetUpAds();
    game::GameAdsService service;
    int level = 1;
    // The hook captures the local by reference, so raising it to 2 reaches the next query without
    // setting the hook again, and shows that the answer for level 1 was not kept.
    game::RemoteConfigController::SetHooks([&level] { return level; }, {});
    EXPECT_FALSE(service.CanShowInterstial()) << "level 1 shows no interstitial";
    level = 2;
    EXPECT_TRUE(service.CanShowInterstial());
}
