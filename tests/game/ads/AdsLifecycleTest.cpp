// The loading state, the banner, the app-open ads at start and on resume, the consent region,
// and the hand-over of the service's notifications to the main thread, over the real stand-in.
#include "AdsTestKit.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ads/ThreadDispatcher.h"

using adstest::AdsTest;
using adstest::FRAME;

namespace {

struct LoadingCase {
    const char* name;
    const char* profile;
    float scaleBefore;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.name; }

// AdsTest is a plain fixture that TEST_F also uses, so the parameter is added through
// WithParamInterface rather than by changing the base.
class LoadingState : public AdsTest, public ::testing::WithParamInterface<LoadingCase> {};

} // namespace

// The loading state has to be undone on every outcome. The request takes over the time scale and
// the banner, and both must return to what they were, whether the ad was shown or never came.
TEST_P(LoadingState, ARewardedRequestFreezesTimeAndHidesTheBannerAndRestoresBoth) {
    const LoadingCase& c = GetParam();
    SetUpAds(*sdk::MediationProfile::Named(c.profile));
    game::TarvikAdsManager& ads = Start();
    ads.ShowBanner(std::string("100"), false, game::BannerSize::Adaptive, game::BannerPosition::Bottom);
    rt.RunSeconds(1.0, FRAME);
    ASSERT_TRUE(ads.IsBannerOn());
    // Set only after the start and the banner's load, so those run before the case's time scale
    // applies.
    rt.GetTime().SetTimeScale(c.scaleBefore);

    std::vector<bool> toggles;
    Events().Common.OnToggleLoading.Add([&](bool on) { toggles.push_back(on); });
    std::optional<bool> earned;
    ads.ShowReward(std::string("201"), [&](bool e) { earned = e; });
    // No frame has run since ShowReward, so the freeze, the hidden banner and the overlay must all
    // be in place when the call returns.
    EXPECT_TRUE(ads.IsLoadingOn());
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(ads.IsBannerOn()) << "the banner is hidden while a full-screen ad is fetched or shown";
    ASSERT_NE(ads.LoadingObject(), nullptr);
    EXPECT_TRUE(ads.LoadingObject()->ActiveSelf());
    // Waits for an answer of either kind, since a request without an ad must call back too. The
    // time scale is 0 meanwhile, so the fetch must not depend on scaled time.
    ASSERT_TRUE(RunUntil([&] { return earned.has_value(); }, 15.0));
    rt.RunFrames(2, FRAME);
    EXPECT_FALSE(ads.IsLoadingOn());
    // The earlier value must come back, not simply 1: a game at 0.5 goes on at 0.5, and one
    // already paused at 0 stays paused.
    EXPECT_EQ(rt.GetTime().TimeScale(), c.scaleBefore) << "restored, even when no ad came";
    EXPECT_TRUE(ads.IsBannerOn());
    EXPECT_FALSE(ads.LoadingObject()->ActiveSelf());
    // One switch on and one off; a repeated notification would make the list longer and fail.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

// The name is separate from the profile because test names must be unique and may not contain a
// hyphen: three cases use "fill", and "no-fill" is not a valid name.
INSTANTIATE_TEST_SUITE_P(Profiles, LoadingState,
                         ::testing::Values(LoadingCase{"AShownAd", "fill", 1.0f},
                                           LoadingCase{"NoFill", "no-fill", 1.0f},
                                           LoadingCase{"AGameRunningSlow", "fill", 0.5f},
                                           LoadingCase{"AGameAlreadyPaused", "fill", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, TheBannerAndItsBackgroundFollowTheGamesWish) {
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    ads.ShowBanner(std::string("100"), false, game::BannerSize::Adaptive, game::BannerPosition::Bottom);
    rt.RunSeconds(1.0, FRAME);
    engine::ui::Image* background = ads.GetBannerBackGroundImage();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(mediation->Presenter().BannerVisible());
    EXPECT_TRUE(background->Owner().ActiveSelf());
    // The adaptive banner spans the 540 px and is 50 points (75 px at 1.5 px a point) tall;
    // the background adds the border of 15 x 15 px around it, centred on the bottom edge's rule.
    EXPECT_NEAR(background->GetRectTransform()->sizeDelta.x, 555.0f, 0.5f);
    EXPECT_NEAR(background->GetRectTransform()->sizeDelta.y, 90.0f, 0.5f);
    // The position is the background's centre: 540 / 2 = 270 across and 90 / 2 = 45 up, which puts
    // its lower edge on the bottom of the screen.
    EXPECT_NEAR(background->GetRectTransform()->AnchoredPosition().x, 270.0f, 0.5f);
    EXPECT_NEAR(background->GetRectTransform()->AnchoredPosition().y, 45.0f, 0.5f);
    EXPECT_GE(host.Count("paid_ad_banner"), 1) << "the banner's impression is paid";

    ads.HideBanner();
    rt.RunFrames(2, FRAME);
    EXPECT_FALSE(mediation->Presenter().BannerVisible());
    EXPECT_FALSE(background->Owner().ActiveSelf());
    // Two frames are enough here, where the first show was given a whole second: the request
    // brings back the hidden banner without another wait for a load.
    ads.ShowBanner(std::string("100"), false, game::BannerSize::Adaptive, game::BannerPosition::Bottom);
    rt.RunFrames(2, FRAME);
    EXPECT_TRUE(mediation->Presenter().BannerVisible()) << "the same request re-shows the banner";

    ads.ShowBanner(std::string("100"), false, game::BannerSize::Adaptive, game::BannerPosition::Center);
    rt.RunSeconds(1.0, FRAME);
    EXPECT_FALSE(background->Owner().ActiveSelf()) << "no background is drawn for the centre";
}

// The parameter is the number of the launch under test, counted from 1.
class SplashLaunch : public AdsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SplashLaunch, TheSplashAppOpenAdShowsFromTheSecondLaunchOn) {
    const int launch = GetParam();
    // The start adds one to the stored count, so it must hold the earlier launches beforehand: for
    // launch 2 the store holds 1 and the start makes it 2.
    host.store.SetInt("SESSION_COUNT", launch - 1); // the launches before this one
    SetUpAds();
    int opened = 0;
    // Added before Start, because the splash ad is shown during it and a later listener would miss
    // it.
    Events().OpenAd.OnOpenAdDisplayedEvent.Add([&](const game::AdData&) { ++opened; });
    Start(0.0);
    EXPECT_EQ(host.store.GetInt("SESSION_COUNT"), launch);
    EXPECT_EQ(opened, launch == 1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Launches, SplashLaunch, ::testing::Values(1, 2, 5));

TEST_F(AdsTest, TheResumeAdShowsOnlyAfterItsIntervalAndNeverOverAnotherAd) {
    SetUpAds();
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    // Set before the start, because the first interval is already counted from there.
    ads->openAdSetting.TimeIntervalBetweenAds = 30.0f;
    Start();
    int opened = 0;
    Events().OpenAd.OnOpenAdDisplayedEvent.Add([&](const game::AdData&) { ++opened; });
    // Sends the app to the background for three frames and back, then leaves half a second for a
    // resume ad to appear.
    auto backAndForth = [&] {
        rt.SetPaused(true);
        rt.RunFrames(3, FRAME);
        rt.SetPaused(false);
        rt.RunSeconds(0.5, FRAME);
    };
    backAndForth();
    EXPECT_EQ(opened, 0) << "within the interval after the start";
    rt.RunSeconds(30.0, FRAME);
    backAndForth();
    EXPECT_EQ(opened, 1);
    // The open ad must be off the screen before the next full-screen ad is requested.
    ASSERT_TRUE(RunUntil([&] { return !ads->IsShowingOpenAd(); }, 5.0));
    rt.RunSeconds(2.0, FRAME); // reloaded
    ads->ShowReward(std::string("201"), nullptr);
    rt.RunSeconds(0.2, FRAME);
    ASSERT_TRUE(ads->IsShowingRewarded());
    backAndForth();
    EXPECT_EQ(opened, 1) << "not over a rewarded ad";
}

// Automatic closing is off, so the prompt stays unanswered until the test closes it. Until then
// neither the start callback nor a single load may happen, and afterwards both must follow.
TEST_F(AdsTest, InTheConsentRegionNoAdLoadsBeforeTheAnswer) {
    SetUpAds(*sdk::MediationProfile::Named("consent"), /*autoClose=*/false);
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    bool started = false;
    ads->Initialize([&](bool) { started = true; });
    rt.RunSeconds(8.0, FRAME);
    EXPECT_FALSE(started) << "the start waits for the consent answer beyond the usual 7 s";
    EXPECT_EQ(mediation->LoadsStarted(), 0);
    ASSERT_NE(mediation->Presenter().Current(), nullptr) << "the prompt is on screen";
    EXPECT_EQ(mediation->Presenter().Current()->kind, sdk::TestAdKind::ConsentPrompt);
    ASSERT_TRUE(mediation->CloseShownAd()); // the player agrees
    ASSERT_TRUE(RunUntil([&] { return started; }, 3.0));
    // Being able to show an open ad means one has loaded, so this waits for the loading to succeed
    // and not just to begin.
    ASSERT_TRUE(RunUntil([&] { return ads->CanShowOpenAd(std::nullopt); }, 5.0)) << "loads follow the answer";
    EXPECT_GT(mediation->LoadsStarted(), 0);
    EXPECT_TRUE(ads->IsUserInGDPRGeography());

    // A list rather than a flag, so that a callback made twice is noticed as well as a wrong
    // answer.
    std::vector<bool> shown;
    std::thread::id on;
    ads->ShowConsentForm([&](bool ok) {
        shown.push_back(ok);
        on = std::this_thread::get_id();
    });
    // The first pause lets the form come up so that there is something to close; the second lets
    // the answer travel back to the main thread.
    rt.RunSeconds(0.5, FRAME);
    ASSERT_TRUE(mediation->CloseShownAd());
    rt.RunSeconds(0.5, FRAME);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_EQ(on, mainThread);
}

// The callback comes even when no form is shown, once and with false, so a caller waiting for it
// is not left hanging.
TEST_F(AdsTest, OutsideTheConsentRegionThePromptHasNothingToShow) {
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    EXPECT_FALSE(ads.IsUserInGDPRGeography());
    std::vector<bool> shown;
    ads.ShowConsentForm([&](bool ok) { shown.push_back(ok); });
    rt.RunSeconds(0.5, FRAME);
    EXPECT_EQ(shown, std::vector<bool>{false});
}

// The posted actions write to the vectors without a lock, which works because they run on the main
// thread and not on the worker.
TEST_F(AdsTest, ActionsQueuedFromAnotherThreadRunOnTheMainThreadInOrderWithinAFrame) {
    SetUpAds();
    game::ThreadDispatcher& dispatcher = game::ThreadDispatcher::Install(rt);
    auto post = dispatcher.GetPoster();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means that all three actions are queued before the frame, so a single frame
    // must run the whole queue.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs on the posting thread";
    rt.Frame(FRAME);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto id : threads)
        EXPECT_EQ(id, mainThread);
    // An empty action is refused at the call itself, not later when the queue is run.
    EXPECT_THROW(game::ThreadDispatcher::ExecuteOnMainThread(nullptr), std::invalid_argument);
}

TEST_F(AdsTest, EveryCallbackOfTheStandInsThreadReachesTheGameOnTheMainThread) {
    SetUpAds();
    std::vector<std::thread::id> seen;
    auto note = [&](const game::AdData&) { seen.push_back(std::this_thread::get_id()); };
    auto& e = Events();
    // The listeners are added before Start, because the first loads begin there. The loop needs
    // all nine lists to have the same type.
    for (auto* list : {&e.Interstitial.OnInterstitialLoadedEvent, &e.Interstitial.OnInterstitialDisplayedEvent,
                       &e.Interstitial.OnInterstitialPaidEvent, &e.Interstitial.OnInterstitialClosedEvent,
                       &e.Rewarded.OnRewardedLoadedEvent, &e.Rewarded.OnRewardedPaidEvent,
                       &e.OpenAd.OnOpenAdLoadedEvent, &e.Banner.OnBannerLoadedEvent, &e.Banner.OnBannerPaidEvent})
        list->Add(note);
    game::TarvikAdsManager& ads = Start();
    ads.ShowBanner(std::string("100"), false, game::BannerSize::Adaptive, game::BannerPosition::Bottom);
    bool closed = false;
    ads.ShowInterstitial(std::string("301"), [&] { closed = true; });
    rt.RunSeconds(6.0, FRAME);
    EXPECT_TRUE(closed);
    // Guards the loop below, which would pass on an empty list. No rewarded ad is requested, so
    // eight of the nine lists are expected to report.
    EXPECT_GE(seen.size(), 8u);
    for (auto id : seen)
        EXPECT_EQ(id, mainThread);
}
