// The ad-mediation stand-in on its own: its thread's two clocks, the profiles, load failures
// with the service's codes, an ad shown once, expiry, the revenue of an impression and the
// consent region.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "sdk/mediation/MediationProfile.h"
#include "sdk/mediation/SdkTaskThread.h"
#include "sdk/mediation/StandInMediation.h"

namespace {

TEST(SdkTaskThread, TheDrivenClockRunsWhatFellDueInOrderOnItsOwnThreadBeforeAdvanceReturns) {
    sdk::SdkTaskThread thread(true);
    std::mutex m;
    std::vector<int> ran;
    std::thread::id on;
    auto note = [&](int n) {
        std::lock_guard lock(m);
        ran.push_back(n);
        on = std::this_thread::get_id();
    };
    thread.Post(0.5, [&] { note(3); });
    thread.Post(0.2, [&] {
        note(1);
        // Posted from inside a running job, so the thread must accept new work while it runs a
        // job. Job 11 was already waiting for the same moment, so this one comes after it.
        thread.Post(0.0, [&] { note(2); }); // due at once: within the same advance
    });
    thread.Post(0.2, [&] { note(11); }); // same moment: after the first posted
    thread.AdvanceTo(0.19);
    {
        // The lock lives in a scope of its own. If it were still held during the next AdvanceTo,
        // the jobs would block in note and the advance would never return.
        std::lock_guard lock(m);
        EXPECT_TRUE(ran.empty()) << "time stands until the frames move it";
    }
    thread.AdvanceTo(0.35);
    {
        std::lock_guard lock(m);
        // Job 3 is due at 0.5 and must still be missing. If AdvanceTo added up its arguments, the
        // clock would stand at 0.19 + 0.35 = 0.54 and job 3 would have run.
        EXPECT_EQ(ran, (std::vector<int>{1, 11, 2}));
        EXPECT_NE(on, std::this_thread::get_id());
    }
    thread.AdvanceTo(1.0);
    std::lock_guard lock(m);
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 2, 3}));
}

TEST(SdkTaskThread, TheRealClockRunsAJobAfterItsDelayAndStopDropsTheRest) {
    sdk::SdkTaskThread thread(false);
    std::atomic<int> ran{0};
    thread.Post(0.02, [&] { ++ran; });
    thread.Post(30.0, [&] { ++ran; });
    // Polls for up to 200 × 5 ms, about one second, for a job due after 20 ms. A slow machine gets
    // time, while a normal run leaves the loop early.
    for (int i = 0; i < 200 && ran.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ran.load(), 1);
    thread.Stop(); // does not wait the 30 s
    EXPECT_EQ(ran.load(), 1);
}

// The file's "profile" key belongs to the other services. Here "ads_profile" decides, so the
// result is no-fill and not slow.
TEST(MediationProfile, TheSettingsFileChoosesUnlessTheCommandLineDoes) {
    auto dir = std::filesystem::temp_directory_path() / ("mediation_profile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "service_profile.json") << R"({"profile":"slow","ads_profile":"no-fill","ads_seed":9})";
    std::string error;
    sdk::MediationProfile fromFile = sdk::MediationProfile::Load(dir.string(), "", error);
    EXPECT_EQ(fromFile.name, "no-fill");
    EXPECT_FALSE(fromFile.fill);
    EXPECT_EQ(fromFile.seed, 9u);
    EXPECT_TRUE(error.empty());
    // The same file still asks for no-fill, but the name given as an argument wins.
    EXPECT_EQ(sdk::MediationProfile::Load(dir.string(), "consent", error).consentRegion, true);
    // An unknown name does not stop the load: the profile falls back to "fill" and the reason goes
    // into error.
    sdk::MediationProfile unknown = sdk::MediationProfile::Load("", "loud", error);
    EXPECT_EQ(unknown.name, "fill");
    EXPECT_NE(error.find("unknown ads profile 'loud'"), std::string::npos);
    for (const char* name : {"fill", "no-fill", "slow", "offline", "flaky", "consent"})
        EXPECT_TRUE(sdk::MediationProfile::Named(name).has_value()) << name;
    std::filesystem::remove_all(dir);
}

// Keeps the callbacks as short text lines in order of arrival, so a test can compare a whole
// sequence at once.
struct Recorder {
    std::mutex m;
    std::vector<std::string> lines;
    sdk::MediationAdInfo lastPaid;
    void Add(std::string line) {
        std::lock_guard lock(m);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(m);
        // Returns a copy made under the lock, so the caller can compare it while further callbacks
        // arrive.
        return lines;
    }
};

sdk::FullscreenAdListener Listen(Recorder& r) {
    sdk::FullscreenAdListener l;
    l.onLoaded = [&r](const std::string& u, const sdk::MediationAdInfo&) { r.Add("loaded " + u); };
    l.onLoadFailed = [&r](const std::string& u, const sdk::MediationError& e) {
        r.Add("failed " + u + " " + std::to_string(e.code));
    };
    l.onDisplayed = [&r](const std::string& u, const sdk::MediationAdInfo&) { r.Add("displayed " + u); };
    l.onDisplayFailed = [&r](const std::string& u, const sdk::MediationError& e, const sdk::MediationAdInfo&) {
        r.Add("display failed " + u + " " + std::to_string(e.code));
    };
    l.onHidden = [&r](const std::string& u, const sdk::MediationAdInfo&) { r.Add("hidden " + u); };
    l.onRevenuePaid = [&r](const std::string& u, const sdk::MediationAdInfo& info) {
        r.Add("paid " + u);
        // Add has released the mutex by now. Taking it before that call would lock it twice on one
        // thread, which std::mutex does not allow.
        std::lock_guard lock(r.m);
        r.lastPaid = info;
    };
    l.onRewardReceived = [&r](const std::string& u, const sdk::MediationAdInfo&) { r.Add("reward " + u); };
    return l;
}

struct LoadCase {
    const char* profile;
    const char* unit;
    const char* expected;
};

// Holds nothing of its own and only hands each LoadCase to the test body.
class StandInLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StandInLoads, ALoadAnswersWithTheServicesResultAfterItsLatency) {
    const LoadCase& c = GetParam();
    engine::Runtime rt;
    sdk::StandInMediationOptions options;
    // Named returns an optional, so the profile name in a case has to be a known one.
    options.profile = *sdk::MediationProfile::Named(c.profile);
    options.drivenClock = true;
    sdk::StandInMediation mediation(rt, options);
    Recorder r;
    mediation.SetListener(sdk::MediationFormat::Interstitial, Listen(r));
    mediation.LoadAd(sdk::MediationFormat::Interstitial, c.unit);
    // Shorter than the load latency of the profiles listed below, while the 1.0 used next is
    // longer than all of them.
    mediation.AdvanceClock(0.01);
    EXPECT_TRUE(r.Lines().empty()) << "nothing is answered at once";
    mediation.AdvanceClock(1.0);
    EXPECT_EQ(r.Lines(), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Profiles, StandInLoads,
                         ::testing::Values(LoadCase{"fill", "u1", "loaded u1"}, LoadCase{"no-fill", "u1", "failed u1 204"},
                                           LoadCase{"offline", "u1", "failed u1 -1009"},
                                           LoadCase{"fill", "", "failed  -5001"}),
                         [](const auto& info) {
                             // Test names may not contain a dash and must be unique. "no-fill"
                             // becomes "nofill", and the suffix tells the two "fill" cases apart.
                             std::string n = std::string(info.param.profile) + (*info.param.unit ? "" : "NoUnit");
                             std::erase(n, '-');
                             return n;
                         });

// Follows one ad unit on a single timeline: load, show, close early, show again with nothing
// loaded, load again, expire.
TEST(StandInMediation, AnAdShowsOnceReportsItsRevenueAndGoesStale) {
    engine::Runtime rt;
    sdk::StandInMediationOptions options;
    options.profile.adExpirySeconds = 10.0;
    options.drivenClock = true;
    options.autoCloseAds = true;
    sdk::StandInMediation mediation(rt, options);
    Recorder r;
    mediation.SetListener(sdk::MediationFormat::Rewarded, Listen(r));
    mediation.LoadAd(sdk::MediationFormat::Rewarded, "r1");
    mediation.AdvanceClock(1.0);
    ASSERT_TRUE(mediation.IsAdReady(sdk::MediationFormat::Rewarded, "r1"));
    mediation.ShowAd(sdk::MediationFormat::Rewarded, "r1");
    // Readiness ends with the ShowAd call itself, before the clock moves again.
    EXPECT_FALSE(mediation.IsAdReady(sdk::MediationFormat::Rewarded, "r1")) << "an ad is shown once";
    ASSERT_NE(mediation.Presenter().Current(), nullptr);
    EXPECT_EQ(mediation.Presenter().Current()->kind, sdk::TestAdKind::Rewarded);
    ASSERT_TRUE(mediation.CloseShownAd()); // closed before its timer
    // The clock has to move before the show and close callbacks are expected in the recorder.
    mediation.AdvanceClock(2.0);
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"loaded r1", "displayed r1", "paid r1", "hidden r1"}))
        << "no reward for an ad closed early";
    {
        std::lock_guard lock(r.m);
        EXPECT_EQ(r.lastPaid.networkName, sdk::StandInMediation::NETWORK_NAME);
        EXPECT_EQ(r.lastPaid.revenuePrecision, "estimated");
        EXPECT_GT(r.lastPaid.revenue, 0.0);
    }
    // The ad was used up and nothing was loaded since, so this show must fail with -24.
    mediation.ShowAd(sdk::MediationFormat::Rewarded, "r1");
    mediation.AdvanceClock(3.0);
    EXPECT_EQ(r.Lines().back(), "display failed r1 -24");

    mediation.LoadAd(sdk::MediationFormat::Rewarded, "r1");
    mediation.AdvanceClock(4.0);
    EXPECT_TRUE(mediation.IsAdReady(sdk::MediationFormat::Rewarded, "r1"));
    // The second ad was loaded between 3.0 and 4.0, so its ten seconds end by 14.0 at the latest.
    // At 15.0 it is stale.
    mediation.AdvanceClock(15.0);
    EXPECT_FALSE(mediation.IsAdReady(sdk::MediationFormat::Rewarded, "r1")) << "stale after its expiry";
}

TEST(StandInMediation, TheConsentRegionAsksBeforeItStartsAndHoldsLoadsTillTheAnswer) {
    engine::Runtime rt;
    sdk::StandInMediationOptions options;
    options.profile = *sdk::MediationProfile::Named("consent");
    options.drivenClock = true;
    sdk::StandInMediation mediation(rt, options);
    std::atomic<bool> started{false};
    Recorder r;
    mediation.SetListener(sdk::MediationFormat::Interstitial, Listen(r));
    mediation.Initialize([&] { started = true; });
    mediation.LoadAd(sdk::MediationFormat::Interstitial, "i1");
    mediation.AdvanceClock(5.0);
    EXPECT_FALSE(started.load());
    // The load was requested before consent, and even five seconds later it is held back, not
    // started.
    EXPECT_EQ(mediation.LoadsStarted(), 0);
    EXPECT_EQ(mediation.GetConsentGeography(), sdk::ConsentGeography::Gdpr);
    // The consent question is on screen like an ad, and closing it counts as the answer.
    ASSERT_TRUE(mediation.CloseShownAd());
    mediation.AdvanceClock(7.0);
    EXPECT_TRUE(started.load());
    // LoadAd was called only once, so the held load must have been kept and started after the
    // answer.
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"loaded i1"});
}

} // namespace
