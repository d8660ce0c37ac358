// The default tracking: paid impressions with their parameters in order, the revenue reports,
// the milestone counts, load-error placements, and the remote placement table's parsing.
#include "AdsTestKit.h"

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/HandleTarvikAdsManagerTrackingEvent.h"

using adstest::AdsTest;
using adstest::FRAME;
using adstest::Names;
using adstest::Number;
using adstest::Text;
using Tracking = game::HandleTarvikAdsManagerTrackingEvent;

// Runs one interstitial from request to close, then reads back what the tracking sent: the
// detailed paid event, the general impression, the revenue report and the stored counter. The same
// revenue appears in two units, 13200 micros in the first event and 13200 / 1,000,000 = 0.0132 in
// the others.
TEST_F(AdsTest, APaidInterstitialIsReportedWithEveryParameterAndItsRevenue) {
    SetUpAds();
    game::TarvikAdsManager& ads = Start();
    bool closed = false;
    ads.ShowInterstitial(std::string("301"), [&] { closed = true; });
    rt.RunSeconds(1.0, FRAME);
    ASSERT_TRUE(closed);
    const adstest::LoggedEvent* paid = host.Last("paid_ad_interstitial");
    ASSERT_NE(paid, nullptr);
    // The names are compared as an ordered list, so adding, dropping or moving a parameter in the
    // paid event fails here even if its values are right.
    EXPECT_EQ(Names(*paid), (std::vector<std::string>{"placement_id", "ad_unit_id", "precision_type", "revenue_micros",
                                                      "ad_source_id", "ad_source_name", "loading_time", "revenue_init",
                                                      "revenue_source", "sdk_type", "revenue_booster_check"}));
    EXPECT_EQ(Text(*paid, "placement_id"), "301");
    EXPECT_EQ(Text(*paid, "ad_unit_id"), "standin-inter-1");
    EXPECT_EQ(Text(*paid, "precision_type"), "exact");
    EXPECT_DOUBLE_EQ(Number(*paid, "revenue_micros"), 13200.0);
    EXPECT_EQ(Text(*paid, "ad_source_name"), sdk::StandInMediation::NETWORK_NAME);
    EXPECT_NEAR(Number(*paid, "loading_time"), 500.0, 40.0) << "the stand-in's load latency, in ms";
    EXPECT_EQ(Text(*paid, "revenue_source"), "Max");
    EXPECT_EQ(Text(*paid, "revenue_booster_check"), "false");
    const adstest::LoggedEvent* impression = host.Last("ad_impression");
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(Names(*impression),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(Text(*impression, "ad_format"), "Interstitial");
    EXPECT_DOUBLE_EQ(Number(*impression, "value"), 0.0132);
    // One shown ad must give exactly one revenue report, since a second one would count the same
    // money twice.
    ASSERT_EQ(host.revenue.size(), 1u);
    EXPECT_TRUE(host.revenue[0].first) << "reported as MAX revenue";
    EXPECT_DOUBLE_EQ(host.revenue[0].second, 0.0132);
    // The stored total and the event's count go up together: the first paid ad brings the total to
    // 1, and InterClose carries that number as text.
    EXPECT_EQ(host.store.GetInt("InterAdClosedTotal"), 1);
    EXPECT_EQ(Text(*host.Last("InterClose"), "count"), "1");
}

// Drives the tracking directly with a prepared stored total, so a milestone is reached without
// showing that many ads. Totals of 5 and 20 must add a Camp event; 7 and 25 must not, and 25 shows
// that the milestones do not simply go on at every multiple of five.
TEST_F(AdsTest, MilestonesComeAtFiveTenFifteenAndTwentyPaidAdsOnly) {
    SetUpAds();
    game::TarvikAdsManager::Instance(); // the host's manager
    struct Case {
        const char* key;
        // The total before the event. The paid event adds one before the milestone is chosen, so 4
        // stored gives Camp_InterClose_5.
        int stored;
        game::AdFormat format;
        const char* camp; ///< expected milestone, or null
        const char* event;
    } cases[] = {
        {"InterAdClosedTotal", 4, game::AdFormat::Interstitial, "Camp_InterClose_5", "InterClose"},
        {"InterAdClosedTotal", 24, game::AdFormat::Interstitial, nullptr, "InterClose"},
        {"RewardAdClosedTotal", 19, game::AdFormat::Rewarded, "Camp_RewardedComplete_20", "RewardedComplete"},
        {"RewardAdClosedTotal", 6, game::AdFormat::Rewarded, nullptr, "RewardedComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Both the log and the total are reset for each case, because the whole list of event
        // names is compared below and two cases share each key.
        host.events.clear();
        host.store.SetInt(c.key, c.stored);
        game::AdData paid(c.format);
        paid.RevenueSource = "Max";
        // A positive amount is needed for ad_impression to be among the expected events; negative
        // revenue leaves it out.
        paid.RevenueMicros = 1000.0;
        if (c.format == game::AdFormat::Interstitial)
            Tracking::OnInterstitialAdPaidEvent(paid);
        else
            Tracking::OnRewardedAdPaidEvent(paid);
        std::vector<std::string> names;
        for (const auto& e : host.events)
            names.push_back(e.name);
        // The order is part of the check: the paid event, the impression, the milestone if there
        // is one, and the counting event last.
        std::vector<std::string> expected{c.format == game::AdFormat::Interstitial ? "paid_ad_interstitial" : "paid_ad_rewarded",
                                          "ad_impression"};
        if (c.camp != nullptr)
            expected.push_back(c.camp);
        expected.push_back(c.event);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(host.store.GetInt(c.key), c.stored + 1);
        // The counting event is the last one logged, so back() finds it; its count is the total
        // after the increment, not the stored one.
        EXPECT_EQ(Text(host.events.back(), "count"), std::to_string(c.stored + 1));
    }
}

// A negative amount still counts as a paid ad, so the paid event and InterClose are logged, but it
// must not lower any revenue sum: no impression and no revenue report goes out.
TEST_F(AdsTest, NegativeRevenueIsLoggedAsPaidButReachesNeitherImpressionsNorAttribution) {
    SetUpAds();
    game::AdData paid(game::AdFormat::Interstitial);
    paid.RevenueSource = "Max";
    paid.RevenueMicros = -1.0;
    Tracking::OnInterstitialAdPaidEvent(paid);
    // The frames give a report that was put off to a later frame the chance to arrive before its
    // absence is checked.
    rt.RunFrames(2, FRAME);
    EXPECT_EQ(host.Count("paid_ad_interstitial"), 1);
    EXPECT_EQ(host.Count("InterClose"), 1);
    EXPECT_EQ(host.Count("ad_impression"), 0);
    EXPECT_TRUE(host.revenue.empty());
}

// For the four formats with a code of their own, the event sends that code in place of the ad's
// placement: a banner at 999 is sent as 100, an interstitial at 301 as 300. Native has no such
// code and keeps its own 77.
TEST_F(AdsTest, LoadErrorsNameTheFormatsPlacementAndCutTheReasonAtAHundredCharacters) {
    SetUpAds();
    struct Case {
        game::AdFormat format;
        std::string placement;
        // Lengths on both sides of the limit: 150 is cut to 100, exactly 100 passes whole, and 0
        // still sends the parameter, with empty text.
        size_t reasonLength;
        const char* code;
        size_t sentLength;
    } cases[] = {{game::AdFormat::Banner, "999", 150, "100", 100},
                 {game::AdFormat::Interstitial, "301", 100, "300", 100},
                 {game::AdFormat::OpenAd, "401", 20, "400", 20},
                 {game::AdFormat::Rewarded, "0", 0, "200", 0},
                 {game::AdFormat::Native, "77", 5, "77", 5}};
    for (const Case& c : cases) {
        game::AdData failed(c.format);
        failed.PlacementID = c.placement;
        failed.ErrorReason = std::string(c.reasonLength, 'x');
        Tracking::OnAdErrorLoadEvent(failed);
        const adstest::LoggedEvent* e = host.Last("ad_error_load");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Names(*e), (std::vector<std::string>{"error_reason", "ad_unit_id", "placement_id"}));
        EXPECT_EQ(Text(*e, "placement_id"), c.code);
        EXPECT_EQ(Text(*e, "error_reason").size(), c.sentLength);
    }
    // The click event writes formats in lower case with underscores, unlike ad_impression, which
    // sends "Interstitial".
    game::AdData clicked(game::AdFormat::OpenAd);
    Tracking::OnAdClickCustomEvent(clicked);
    EXPECT_EQ(Text(*host.Last("ad_click_custom"), "ad_format"), "open_ad");
}

// Automatic closing is off so that the ad stays on screen long enough to be clicked, and the test
// has to close it at the end.
TEST_F(AdsTest, AClickOnTheTestAdIsReportedWithItsFormat) {
    SetUpAds({}, /*autoClose=*/false);
    game::TarvikAdsManager& ads = Start();
    ads.ShowInterstitial(std::string("301"), nullptr);
    rt.RunSeconds(0.5, FRAME);
    sdk::TestAdOverlay* card = mediation->Presenter().Current();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->onClicked);
    card->onClicked();
    // Gives the click time to travel from the ad through the manager to the tracking before the
    // log is read.
    rt.RunSeconds(0.5, FRAME);
    const adstest::LoggedEvent* click = host.Last("ad_click_custom");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(Text(*click, "ad_format"), "interstitial");
    mediation->CloseShownAd();
}

// Follows the table through its states in order: none, parsed, kept after bad input, emptied. The
// steps build on each other, so they cannot be reordered.
TEST_F(AdsTest, ThePlacementTableKeepsTheLastMembersArrayAndToleratesNothingElse) {
    SetUpAds();
    using R = game::AdsRemoteConfigManager;
    EXPECT_TRUE(R::CheckCanShowAdFromRemoteConfig(std::string("301"))) << "no table: every placement allowed";
    EXPECT_FALSE(R::CheckCanGetPlacementIDDataFromRemoteConfig(std::string("301")));
    // "z" stands before "a" on purpose: the last member is the last in the text, whereas a parser
    // that sorts its keys would end on "z" and keep 201 instead of 301.
    ASSERT_TRUE(R::ParsePlacementTable(
        R"({"z":[{"placementID":201,"show":false}],"a":[{"placementID":301,"show":false,"priority":[5,3]}]})"));
    EXPECT_TRUE(R::CheckCanShowAdFromRemoteConfig(std::string("201"))) << "only the last member counts";
    EXPECT_FALSE(R::CheckCanShowAdFromRemoteConfig(std::string("301")));
    // A request without a placement has nothing to look up and is allowed.
    EXPECT_TRUE(R::CheckCanShowAdFromRemoteConfig(std::nullopt));
    EXPECT_FALSE(R::CheckCanGetPlacementIDDataFromRemoteConfig(std::string("")));
    // The placement is a number in the JSON but a text key in the table.
    EXPECT_EQ(R::V().configData["301"].ToString(), "301: show:False, priority:[5, 3]");
    // The priority keeps the order of the JSON array, so 5 comes back first as AppLovinMAX and 3
    // second as GoogleAdmob.
    EXPECT_EQ(R::V().configData["301"].GetAdNetworkPriority(),
              (std::vector<game::AdNetwork>{game::AdNetwork::AppLovinMAX, game::AdNetwork::GoogleAdmob}));
    // One text for each way to fail: a root that is not an object, a member that is not an array,
    // text that is not JSON, and an entry without its placementID.
    for (const char* bad : {"[1,2]", "{\"a\":5}", "not json", "{\"a\":[{\"show\":true}]}"})
        EXPECT_FALSE(R::ParsePlacementTable(bad)) << bad;
    EXPECT_FALSE(R::CheckCanShowAdFromRemoteConfig(std::string("301"))) << "a bad text leaves the table as it was";
    // An empty object is valid, unlike the texts above, and replaces the table with an empty one.
    ASSERT_TRUE(R::ParsePlacementTable("{}"));
    EXPECT_TRUE(R::V().configData.empty());
}
