// Engagement milestones and attribution: counts that persist, milestones that fire once, and
// the revenue reports.
#include <gtest/gtest.h>

#include "game/GameBoot.h"
#include "ServicesTestKit.h"
#include "engine/log/Log.h"
#include "game/services/AppTrackingTransparencyHelper.h"
#include "game/services/AppsFlyerWrapper.h"
#include "game/services/TrackingManager.h"

using services_test::Launch;
using services_test::Profile;

namespace {

// Returns copies of the events stored at or after index `from` that have the given origin. The
// index counts events of every origin, because analytics and attribution share one store, so
// callers take it from the size of the whole store.
std::vector<sdk::StoredEvent> Since(size_t from, const std::string& origin) {
    std::vector<sdk::StoredEvent> out;
    auto all = game::SdkServices::Instance().eventStore->Events();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].origin == origin)
            out.push_back(all[i]);
    return out;
}

std::string Text(const sdk::StoredEvent& e, const std::string& key) {
    for (const auto& p : e.params)
        if (p["key"] == key)
            return p["value"].contains("string_value") ? p["value"]["string_value"].get<std::string>()
                                                        : p["value"].begin()->dump();
    return "<none>";
}

sdk::ServiceProfile WithKey() {
    sdk::ServiceProfile profile = Profile("normal");
    profile.attributionDevKey = "test-dev-key";
    return profile;
}

} // namespace

TEST(TrackingManager, MilestonesFireOnceEachAtTheirCountsAndCountsPersist) {
    engine::MemorySettingsStore settings;
    std::vector<std::string> names;
    {
        // The inner scope ends the first launch before the second begins. Only `settings` outlives
        // it, so a count found later must have come from the store.
        Launch launch(settings, Profile("normal"));
        launch.Settle();
        // Taken after start-up has settled, so the events a launch logs by itself stay out of the
        // comparison.
        size_t from = launch.Events().Events().size();
        auto* tracking = game::TrackingManager::Instance();
        ASSERT_NE(tracking, nullptr);
        for (int i = 0; i < 12; ++i)
            tracking->TrackNumberOfInterClosedAndLogToFirebase();
        // The count is joined to the name so that one list checks names, numbers and order
        // together. Milestones already carry their number in the name.
        for (const auto& e : Since(from, "analytics"))
            names.push_back(e.name + (e.name == "InterClose" ? "#" + Text(e, "count") : ""));
        EXPECT_EQ(settings.GetInt("inter_shown"), 12);
    }
    // A milestone follows directly after the close that reached it, as in InterClose#5,
    // Camp_InterClose_5, InterClose#6. Twelve closes therefore give 14 events.
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i) {
        expected.push_back("InterClose#" + std::to_string(i));
        if (i == 5 || i == 10)
            expected.push_back("Camp_InterClose_" + std::to_string(i));
    }
    EXPECT_EQ(names, expected);

    // Written while no launch is running, so the next one picks it up at start-up. The first
    // reward then makes 20, a milestone, and the second 21.
    settings.SetInt("reward_shown", 19);
    Launch launch(settings, Profile("normal"));
    launch.Settle();
    size_t from = launch.Events().Events().size();
    auto* tracking = game::TrackingManager::Instance();
    EXPECT_EQ(tracking->NumberOfInterShown(), 12) << "restored from the store";
    tracking->TrackNumberOfRewardShownAndLogToFirebase();
    tracking->TrackNumberOfRewardShownAndLogToFirebase();
    auto events = Since(from, "analytics");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "RewardedComplete");
    EXPECT_EQ(Text(events[0], "count"), "20");
    EXPECT_EQ(events[1].name, "Camp_RewardedComplete_20");
    EXPECT_EQ(events[2].name, "RewardedComplete") << "21 is no milestone";
    EXPECT_EQ(settings.GetInt("reward_shown"), 21);
}

TEST(AppsFlyerWrapper, RevenueReportsGoToTheModuleAndAsAnEvent) {
    engine::MemorySettingsStore settings;
    Launch launch(settings, WithKey());
    EXPECT_FALSE(game::AppsFlyerWrapper::Initialized());
    size_t before = launch.Events().Events().size();
    game::AppsFlyerWrapper::LogEvent("x");
    EXPECT_EQ(launch.Events().Events().size(), before) << "nothing before start-up";
    launch.Settle();
    ASSERT_TRUE(game::AppsFlyerWrapper::Initialized());
    size_t from = launch.Events().Events().size();

    // The amount is in millionths of the currency, so 1234567 becomes "1.2345670", always with
    // seven decimals. The empty event name falls back to "show_ad", while "paid" in the next call
    // is used as given.
    EXPECT_TRUE(game::AppsFlyerWrapper::TrackRevenueAdmob(1234567, "USD", "", {{"ad_unit_id", "inter_1"}}));
    EXPECT_TRUE(game::AppsFlyerWrapper::TrackRevenueMAX(0.5, "USD", "paid", {}));
    engine::LogCapture log;
    // A caller's "af_quantity" gets the whole report refused: the call returns false, logs one
    // error and sends neither the module report nor the event. That is why the fifth event below
    // is already the EUR one.
    EXPECT_FALSE(game::AppsFlyerWrapper::TrackRevenueMAX(0.5, "USD", "", {{"af_quantity", "2"}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    game::AppsFlyerWrapper::SetLogAdRevenueAsEvent(false);
    game::AppsFlyerWrapper::TrackRevenueMAX(2.0, "EUR", "", {});
    // The switch is static and would outlast this test, so it is turned back on for whatever runs
    // next.
    game::AppsFlyerWrapper::SetLogAdRevenueAsEvent(true);
    game::AppsFlyerWrapper::LogEvent("x");

    auto events = Since(from, "attribution");
    std::vector<std::string> names;
    for (const auto& e : events)
        names.push_back(e.name);
    // Each accepted report gives "ad_revenue" and then its named event. The EUR report has only
    // the first half because the event was switched off.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_revenue", "show_ad", "ad_revenue", "paid", "ad_revenue", "x"}));
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(Text(events[0], "monetization_network"), "admob");
    EXPECT_EQ(Text(events[0], "af_content_type"), "admob_revenue");
    EXPECT_EQ(Text(events[0], "ad_unit_id"), "inter_1");
    EXPECT_EQ(Text(events[1], "revenue"), "1.2345670");
    EXPECT_EQ(Text(events[1], "af_currency"), "USD");
    EXPECT_EQ(Text(events[3], "revenue"), "0.5000000");
    EXPECT_EQ(Text(events[4], "event_revenue_currency"), "EUR");
    EXPECT_EQ(Text(events[4], "revenue"), "<none>") << "with the event off the map has no revenue text";
    ASSERT_EQ(events[5].params.size(), 1u);
    EXPECT_EQ(events[5].params[0]["key"], "") << "one empty-named, empty-valued parameter";
}

TEST(AppsFlyerWrapper, WithoutADeveloperKeyNothingIsSentAndTheKeyIsNeverStored) {
    engine::MemorySettingsStore settings;
    {
        Launch launch(settings, Profile("normal"));
        engine::LogCapture log;
        launch.Settle();
        EXPECT_TRUE(log.Contains("no developer key is set"));
        game::AppsFlyerWrapper::LogEvent("x");
        // Index 0 covers the whole store, start-up included, so neither the launch nor the
        // explicit call has left an attribution event.
        EXPECT_TRUE(Since(0, "attribution").empty());
    }
    Launch launch(settings, WithKey());
    launch.Settle(10);
    // The parameters are searched as one JSON text, so the key would be found under any name or
    // nesting.
    for (const auto& e : Since(0, "attribution"))
        EXPECT_EQ(e.params.dump().find("test-dev-key"), std::string::npos);
}

TEST(AppTrackingTransparencyHelper, AnswersAtOnceWithZeroAndForwardsStatuses) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    // Neither callback delivers -1, so reading 0 shows that Init really called back, and did so
    // before returning, as no frame is run.
    int answer = -1;
    game::AppTrackingTransparencyHelper::Init([&](int s) { answer = s; });
    EXPECT_EQ(answer, 0);
    int forwarded = -1;
    game::AppTrackingTransparencyHelper::SetOnTrackingStatusReceived([&](int s) { forwarded = s; });
    engine::LogCapture log;
    game::AppTrackingTransparencyHelper::AuthorizationTrackingReceived(3);
    EXPECT_EQ(forwarded, 3);
    EXPECT_TRUE(log.Contains("Tracking status received: 3"));
}
