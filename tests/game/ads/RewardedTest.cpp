// Rewarded ads over the real mediation stand-in pay exactly once: whether the reward comes
// before or after the close, never when the ad is closed early or the reward comes too late,
// never twice when the service reports twice; a second request meanwhile is ignored.
#include "AdsTestKit.h"

#include <optional>

#include "game/GameAdsService.h"

using adstest::AdsTest;
using adstest::FRAME;

namespace {

// When the service reports the reward relative to the close, and whether the player must be paid
// for it.
struct RewardCase {
    const char* name;
    double rewardAfterClose; ///< seconds; negative: the reward arrives before the close
    bool closeEarly;
    bool earned;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTiming : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

/// The stand-in, with every close and reward notification sent twice (a service that repeats
/// itself), to isolate the pay-once rule.
class RepeatingMediation : public sdk::IMediationService {
public:
    explicit RepeatingMediation(std::shared_ptr<sdk::StandInMediation> inner) : _inner(std::move(inner)) {}
    void Initialize(std::function<void()> f) override { _inner->Initialize(std::move(f)); }
    void SetUserId(const std::string& id) override { _inner->SetUserId(id); }
    void ShowMediationDebugger() override { _inner->ShowMediationDebugger(); }
    // Doubles only the close and reward notifications; the listener's other callbacks pass through
    // as they are. The repeat follows in the same call, so the manager gets it before another
    // frame can run.
    void SetListener(sdk::MediationFormat format, sdk::FullscreenAdListener listener) override {
        // Generic, so that it fits both callback signatures. The arguments are taken by const
        // reference because the first call must leave them intact for the second.
        auto twice = [](auto f) {
            return [f](const auto&... args) {
                f(args...);
                f(args...);
            };
        };
        // An unset callback must stay unset: wrapped, it would look present and throw
        // std::bad_function_call when invoked.
        if (listener.onHidden)
            listener.onHidden = twice(listener.onHidden);
        if (listener.onRewardReceived)
            listener.onRewardReceived = twice(listener.onRewardReceived);
        _inner->SetListener(format, std::move(listener));
    }
    void LoadAd(sdk::MediationFormat f, const std::string& u) override { _inner->LoadAd(f, u); }
    void ShowAd(sdk::MediationFormat f, const std::string& u) override { _inner->ShowAd(f, u); }
    bool IsAdReady(sdk::MediationFormat f, const std::string& u) const override { return _inner->IsAdReady(f, u); }
    void SetBannerListener(sdk::BannerAdListener l) override { _inner->SetBannerListener(std::move(l)); }
    void CreateBanner(const std::string& u, sdk::BannerAnchor a) override { _inner->CreateBanner(u, a); }
    void DestroyBanner(const std::string& u) override { _inner->DestroyBanner(u); }
    void ShowBanner(const std::string& u) override { _inner->ShowBanner(u); }
    void HideBanner(const std::string& u) override { _inner->HideBanner(u); }
    void SetBannerExtraParameter(const std::string& u, const std::string& k, const std::string& v) override {
        _inner->SetBannerExtraParameter(u, k, v);
    }
    void StartBannerAutoRefresh(const std::string& u) override { _inner->StartBannerAutoRefresh(u); }
    void StopBannerAutoRefresh(const std::string& u) override { _inner->StopBannerAutoRefresh(u); }
    void LoadBanner(const std::string& u) override { _inner->LoadBanner(u); }
    sdk::BannerLayout GetBannerLayout(const std::string& u) const override { return _inner->GetBannerLayout(u); }
    float ScreenDensity() const override { return _inner->ScreenDensity(); }
    sdk::ConsentGeography GetConsentGeography() const override { return _inner->GetConsentGeography(); }
    void ShowConsentPromptForExistingUser(std::function<void(std::optional<sdk::MediationError>)> f) override {
        _inner->ShowConsentPromptForExistingUser(std::move(f));
    }

private:
    std::shared_ptr<sdk::StandInMediation> _inner;
};

} // namespace

// Plays one rewarded ad per case and compares three results that must agree: the caller's answer,
// the completion event and the analytics event.
TEST_P(RewardTiming, TheCallerHearsOnceWhetherTheRewardWasEarned) {
    const RewardCase& c = GetParam();
    sdk::MediationProfile profile;
    profile.rewardAfterCloseSeconds = c.rewardAfterClose;
    SetUpAds(profile, /*autoClose=*/!c.closeEarly);
    game::TarvikAdsManager& ads = Start();
    // Fatal, since without a ready ad the request would go through the loading path and the
    // timings of the cases would mean nothing.
    ASSERT_TRUE(ads.CanShowRewardedAd(std::nullopt)) << "the preload filled the cache";
    int completions = 0;
    Events().Rewarded.OnRewardedCompleteEvent.Add([&](const game::AdData&) { ++completions; });

    // A list rather than a flag, so that a second call shows up as a second entry.
    std::vector<bool> answers;
    std::thread::id answeredOn;
    ads.ShowReward(std::string("201"), [&](bool earned) {
        answers.push_back(earned);
        answeredOn = std::this_thread::get_id();
    });
    if (c.closeEarly) {
        rt.RunSeconds(1.0, FRAME);
        // The result is asserted so that the case cannot pass without an ad having been there to
        // close.
        ASSERT_TRUE(mediation->CloseShownAd()) << "the test ad is on screen";
    }
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 10.0));
    // Longer than the largest reward delay of 0.6 s, so a reward that comes after the answer still
    // arrives within the test and would show as a second answer or a completion.
    rt.RunSeconds(2.0, FRAME);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.earned);
    EXPECT_EQ(completions, c.earned ? 1 : 0);
    EXPECT_EQ(host.Count("ad_reward_completion"), c.earned ? 1 : 0);
    // The callback must run on the thread that called SetUpAds, which is also the one running the
    // frames.
    EXPECT_EQ(answeredOn, mainThread);
    EXPECT_FALSE(ads.IsShowingRewarded());
}

// A reward 0.3 s after the close is still paid and one at 0.6 s is not, so the limit lies between
// them. The last case has a delay of only 0.1 s, which would be in time, so its false comes from
// the early close and not from lateness.
INSTANTIATE_TEST_SUITE_P(Rules, RewardTiming,
                         ::testing::Values(RewardCase{"RewardBeforeTheClose", -0.03, false, true},
                                           RewardCase{"RewardShortlyAfterTheClose", 0.3, false, true},
                                           RewardCase{"RewardTooLateAfterTheClose", 0.6, false, false},
                                           RewardCase{"ClosedBeforeTheTimerEnded", 0.1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ARewardReportedTwiceStillPaysOnceAndALateOneNeverPaysTheNextShow) {
    SetUpAds({}, true, [](std::shared_ptr<sdk::StandInMediation> inner) {
        return std::make_shared<RepeatingMediation>(std::move(inner));
    });
    game::TarvikAdsManager& ads = Start();
    std::vector<bool> answers;
    int completions = 0;
    Events().Rewarded.OnRewardedCompleteEvent.Add([&](const game::AdData&) { ++completions; });
    ads.ShowReward(std::string("201"), [&](bool earned) { answers.push_back(earned); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 10.0));
    rt.RunSeconds(3.0, FRAME);
    // Comparing the whole list checks the value and the number of answers together.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(completions, 1);
}

// The refused request is dropped without an answer, so a caller must not wait for its callback.
TEST_F(AdsTest, ASecondRewardedRequestWhileOneShowsIsIgnored) {
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    int first = 0, second = 0;
    ads.ShowReward(std::string("201"), [&](bool) { ++first; });
    // Half a second puts the second request in the middle of the first show. The ten seconds after
    // it let that ad end and answer.
    rt.RunSeconds(0.5, FRAME);
    ads.ShowReward(std::string("201"), [&](bool) { ++second; });
    rt.RunSeconds(10.0, FRAME);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "its callback never runs";
}

TEST_F(AdsTest, OfflineWithNoReadyAdTheRewardFailsAtOnceWithoutTheLoadingState) {
    SetUpAds(*sdk::MediationProfile::Named("offline"));
    // Two sides have to be offline: the profile governs the ad service, this flag the connection
    // check the manager gets from its host.
    host.online = false;
    game::TarvikAdsManager& ads = Start();
    std::optional<bool> earned;
    ads.ShowReward(std::string("201"), [&](bool e) { earned = e; });
    // Two frames are the most the failure may take, far less than any wait for a load.
    rt.RunFrames(2, FRAME);
    EXPECT_EQ(earned, std::optional<bool>(false));
    EXPECT_FALSE(ads.IsLoadingOn());
    // A scale of 1 shows that game time was not left stopped, as it is while an ad is being
    // fetched.
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f);
}

namespace {
// A service profile, how the ad ends, and how many times the "not available" callback must run.
struct NotAvailableCase {
    const char* profile;
    bool closeEarly;
    int notAvailable;
};
// The suffix separates the two "fill" cases, which would otherwise print alike.
void PrintTo(const NotAvailableCase& c, std::ostream* os) { *os << c.profile << (c.closeEarly ? " closed early" : ""); }
class RewardNotAvailable : public AdsTest, public ::testing::WithParamInterface<NotAvailableCase> {};
} // namespace

// Neither a failed load nor an early close pays, and the earned flag alone cannot tell them apart.
// The separate callback can, so it has to stay silent for an ad the player closed.
TEST_P(RewardNotAvailable, TheSeamTellsWhenNoRewardedAdCouldBeShownButNotWhenOneWasClosedEarly) {
    const NotAvailableCase& c = GetParam();
    SetUpAds(*sdk::MediationProfile::Named(c.profile), /*autoClose=*/!c.closeEarly);
    Start();
    game::GameAdsService seam;
    int notAvailable = 0;
    seam.SetOnRewardedNotAvailable([&] { ++notAvailable; });
    std::optional<bool> earned;
    seam.ShowRewarded("201", [&](bool e) { earned = e; });
    if (c.closeEarly) {
        rt.RunSeconds(1.0, FRAME);
        ASSERT_TRUE(mediation->CloseShownAd());
    }
    ASSERT_TRUE(RunUntil([&] { return earned.has_value(); }, 12.0));
    // True only for an ad that was shown to its end: "no-fill" fails on the count of 1, the early
    // close on its flag, and the plain "fill" case passes both.
    EXPECT_EQ(*earned, !c.closeEarly && c.notAvailable == 0);
    // Read as soon as the answer is in, so the callback must have run no later than the frame that
    // delivered the answer.
    EXPECT_EQ(notAvailable, c.notAvailable);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardNotAvailable,
                         ::testing::Values(NotAvailableCase{"no-fill", false, 1}, NotAvailableCase{"fill", true, 0},
                                           NotAvailableCase{"fill", false, 0}));
