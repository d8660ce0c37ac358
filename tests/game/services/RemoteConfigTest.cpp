// Remote values come from the fetch, else the cache of the last good fetch, else the defaults
// resource, else the caller's default; bad input never stops the game or destroys a cache.
#include <gtest/gtest.h>

#include "game/GameBoot.h"
#include "ServicesTestKit.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "game/core/GameConstants.h"
#include "game/services/CacheRemoteConfig.h"
#include "game/services/FirebaseRemoteConfigHelper.h"
#include "game/services/RemoteConfigController.h"

using services_test::FreshFolder;
using services_test::Launch;
using services_test::Profile;
using services_test::Template;
using services_test::WriteFile;
using H = game::FirebaseRemoteConfigHelper;
using RC = game::RemoteConfigController;

namespace {
// Runs the game's own completion step, as the boot registers it.
void AssignOnFetch() {
    // The result is passed on whether the fetch succeeded or failed. Call this after the Launch
    // has installed the services and before Settle(), whose frames deliver the answer.
    H::CheckAndHandleFetchConfig(H::FetchCallback([](bool ok) { RC::AssignRemoteConfigParameters(ok); }));
}
} // namespace

TEST(RemoteConfig, FirstLaunchOfflineReadsTheDefaultsResourceAndWritesNothing) {
    // Declared before the launch, here and in the other tests, because the services keep a pointer
    // to the store and it must outlive them.
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("offline"));
    launch.Settle();
    // An ended fetch is not a successful one: offline, FetchEnded() is true while HasInitialized()
    // stays false.
    ASSERT_TRUE(H::FetchEnded());
    EXPECT_FALSE(H::HasInitialized(false));
    // The caller's default of 5 differs from the asset's 1, so the result shows which source
    // answered. The next key is in neither source and falls through to the 5.
    EXPECT_EQ(H::GetInt("show_inter_stage_played", 5), 1) << "the asset's value";
    EXPECT_EQ(H::GetInt("not_in_the_asset", 5), 5);
    EXPECT_TRUE(H::GetBool("is_required_internet", false));
    EXPECT_FALSE(settings.HasKey(game::CacheRemoteConfig::PREF_KEY)) << "seeded values are not written back";
}

TEST(RemoteConfig, AGoodFetchIsCachedAndServesTheNextOfflineLaunch) {
    auto dir = FreshFolder("cache");
    std::string source = WriteFile(dir / "t.json", Template({{"show_inter_stage_played", "3"},
                                                              {"is_toggle_policy", "true"},
                                                              {"ad_time_out", "4.5"},
                                                              {"obstacle_model_set", "2"},
                                                              {"levels_per_boss", "2"}}));
    // One store spans both launches. It is what carries the cache from the first to the second, as
    // all else is built anew.
    engine::MemorySettingsStore settings;
    {
        Launch launch(settings, Profile("normal", source));
        AssignOnFetch();
        launch.Settle();
        ASSERT_TRUE(H::HasInitialized(false));
        EXPECT_EQ(RC::GetLevelBeforeShowInter(), 3);
        EXPECT_TRUE(RC::GetIsTogglePolicy());
        EXPECT_FLOAT_EQ(RC::GetAdTimeOut(), 4.5f);
        EXPECT_EQ(RC::GetObstacleModelSet(), 2);
        EXPECT_EQ(game::GameConstants::LEVELS_PER_BOSS(), 2);
        // After a good fetch the caller's 9 is not used for an unknown key: the service's empty
        // value reads as 0.
        EXPECT_EQ(H::GetInt("camera_set", 9), 0) << "a key the service does not know reads as its empty value";
        // The record is compared as exact text. Its entries are in key order, not the template's
        // order, and camera_set, just asked for, has not been added to it.
        EXPECT_EQ(settings.GetString(game::CacheRemoteConfig::PREF_KEY),
                  R"({"configData":{"ad_time_out":{"Key":"ad_time_out","Data":"4.5"},)"
                  R"("is_toggle_policy":{"Key":"is_toggle_policy","Data":"true"},)"
                  R"("levels_per_boss":{"Key":"levels_per_boss","Data":"2"},)"
                  R"("obstacle_model_set":{"Key":"obstacle_model_set","Data":"2"},)"
                  R"("show_inter_stage_played":{"Key":"show_inter_stage_played","Data":"3"}}})");
    }
    {
        Launch launch(settings, Profile("offline", source));
        AssignOnFetch();
        launch.Settle();
        EXPECT_FALSE(H::HasInitialized(false));
        // Two layers answer differently after a failed fetch. The helper reads 3 from the cache,
        // while the controller's own value is 1, because its assignment step was told that the
        // fetch failed.
        EXPECT_EQ(H::GetInt("show_inter_stage_played", 1), 3) << "the last good fetch, from the cache";
        EXPECT_TRUE(H::GetBool("is_toggle_policy", false));
        EXPECT_EQ(RC::GetLevelBeforeShowInter(), 1) << "a failed fetch keeps the game's defaults for the launch";
        EXPECT_TRUE(RC::GetIsRequiredInternet());
        // Back at 3 although the first launch set it to 2, so an earlier launch's level count does
        // not leak into this one.
        EXPECT_EQ(game::GameConstants::LEVELS_PER_BOSS(), 3);
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, AMalformedAnswerFailsTheFetchWithOneErrorAndLeavesTheCacheAsItWas) {
    auto dir = FreshFolder("broken");
    std::string source = WriteFile(dir / "t.json", Template({{"show_inter_stage_played", "4"}}));
    engine::MemorySettingsStore settings;
    {
        Launch launch(settings, Profile("normal", source));
        // No completion step is registered here, and the cache is still filled: writing it belongs
        // to the fetch, not to the controller's assignment.
        launch.Settle();
    }
    // Taken before the failing launches, as the text they must leave unchanged.
    const std::string cached = settings.GetString(game::CacheRemoteConfig::PREF_KEY);
    ASSERT_NE(cached.find("\"4\""), std::string::npos);
    for (const char* profile : {"broken-config", "normal"}) {
        SCOPED_TRACE(profile);
        // The two passes fail differently: the first through its profile with a readable template,
        // the second through a template cut off in mid-value. The file is spoilt only on the
        // second pass, so the first does not depend on it.
        if (std::string(profile) == "normal")
            WriteFile(dir / "t.json", "{\"parameters\": {\"show_inter_stage_played\": ");
        // Capturing starts before the launch, so messages logged while the services are being
        // installed are seen too.
        engine::LogCapture log;
        Launch launch(settings, Profile(profile, source));
        AssignOnFetch();
        launch.Settle();
        EXPECT_FALSE(H::HasInitialized(false));
        EXPECT_TRUE(log.Contains("Firebase Error: code 1, the configuration answer cannot be read"));
        EXPECT_EQ(H::GetInt("show_inter_stage_played", 1), 4) << "the cache still serves";
        EXPECT_EQ(settings.GetString(game::CacheRemoteConfig::PREF_KEY), cached) << "nothing overwritten";
        int reported = 0;
        for (const auto& e : game::SdkServices::Instance().eventStore->Events())
            reported += e.name == "FirebaseRCH_Fetch_ErrorCode_1" ? 1 : 0;
        EXPECT_EQ(reported, 1) << "the failure is an analytics event";
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, ACacheThatIsNotJsonIsKeptAsideWithOneErrorAndTheDefaultsServe) {
    engine::MemorySettingsStore settings;
    // The unreadable record is planted before the launch, as if an earlier run had left it.
    settings.SetString(game::CacheRemoteConfig::PREF_KEY, "{not json");
    engine::LogCapture log;
    Launch launch(settings, Profile("offline"));
    launch.Settle();
    EXPECT_EQ(H::GetInt("show_inter_stage_played", 7), 1) << "seeded from the defaults resource";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the unusable service, and the cache";
    EXPECT_TRUE(log.Contains("REMOTE_CONFIG_CACHE) is not a valid record"));
    // The text is copied to a second key while the original stays in place, so nothing is lost
    // even if no good fetch ever follows.
    EXPECT_EQ(settings.GetString("REMOTE_CONFIG_CACHE.backup"), "{not json");
    EXPECT_EQ(settings.GetString(game::CacheRemoteConfig::PREF_KEY), "{not json") << "left until a good fetch";
}

TEST(RemoteConfig, ValuesOfTheWrongKindReturnTheCallersDefault) {
    auto dir = FreshFolder("kinds");
    std::string source = WriteFile(dir / "t.json", Template({{"word", "abc"}, {"flag", "TRUE"}, {"num", "12"}}));
    engine::MemorySettingsStore settings;
    {
        Launch launch(settings, Profile("normal", source));
        launch.Settle();
        ASSERT_TRUE(H::HasInitialized(false));
        // Capturing starts after the fetch has settled, so the count of 3 covers the reads alone:
        // one error for each of the three typed reads of "word", none for "num" or "flag".
        engine::LogCapture log;
        EXPECT_EQ(H::GetInt("word", 5), 5);
        EXPECT_FLOAT_EQ(H::GetFloat("word", 2.5f), 2.5f);
        // The default is true on purpose: a failed conversion that came out as false would be
        // noticed.
        EXPECT_TRUE(H::GetBool("word", true));
        EXPECT_EQ(H::GetInt("num", 5), 12);
        EXPECT_TRUE(H::GetBool("flag", false)) << "the service itself reads TRUE";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
        EXPECT_TRUE(log.Contains("Cant Get Remote Config Value For Key: word Return Default Value"));
    }
    {
        // This launch reads what the first one cached. The same text "TRUE" was a true value from
        // the live service, yet here it is refused and the caller's false comes back.
        Launch launch(settings, Profile("offline", source));
        launch.Settle();
        engine::LogCapture log;
        EXPECT_FALSE(H::GetBool("flag", false)) << "the cache takes only exactly true or false";
        EXPECT_TRUE(log.Contains("ConfigValue 'TRUE' is not a boolean value"));
        EXPECT_EQ(H::GetInt("word", 8), 8);
        EXPECT_EQ(H::GetString("word", "x"), "abc");
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, NumbersTheCallersTypeCannotHoldReturnItsDefault) {
    auto dir = FreshFolder("ranges");
    std::string source = WriteFile(
        dir / "t.json", Template({{"huge", "1e300"}, {"inf", "inf"}, {"wide", "1099511627776"}, {"ok", "0.25"}}));
    engine::MemorySettingsStore settings;
    // Fetched, then read back from the cache of that fetch: both refuse alike.
    for (const char* profile : {"normal", "offline"}) {
        // The normal pass has to come first, since it fills the store from which the offline pass
        // reads.
        Launch launch(settings, Profile(profile, source));
        launch.Settle();
        engine::LogCapture log;
        // 1e300 is beyond the largest float, about 3.4e38, and "inf" is not a finite number, so
        // both give back 2.5.
        EXPECT_FLOAT_EQ(H::GetFloat("huge", 2.5f), 2.5f) << profile;
        EXPECT_FLOAT_EQ(H::GetFloat("inf", 2.5f), 2.5f) << profile;
        // 1099511627776 is 2 to the 40th, above the int maximum of 2147483647. As a power of two
        // it fits a float exactly, which is why the next read succeeds. The three errors are huge,
        // inf and this one.
        EXPECT_EQ(H::GetInt("wide", 5), 5) << profile;
        EXPECT_FLOAT_EQ(H::GetFloat("wide", 2.5f), 1099511627776.0f) << profile << ": a float holds it";
        EXPECT_FLOAT_EQ(H::GetFloat("ok", 2.5f), 0.25f) << profile;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u) << profile;
        EXPECT_TRUE(log.Contains("Cant Get Remote Config Value For Key: huge Return Default Value")) << profile;
    }
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, ADefaultsResourceMissingAKeyIsOneErrorNamingIt) {
    auto dir = FreshFolder("assets");
    WriteFile(dir / "DefaultConfigValue.json", R"({"configValues":[{"Key":"show_inter_stage_played","Data":"2"},{"Data":"x"}]})");
    engine::MemorySettingsStore settings;
    engine::Runtime rt{game::GameRuntimeOptions()};
    // Must come before the check, so that the defaults are read from the test's folder and not
    // from the game's assets.
    rt.GetResources().SetAssetsDirectory(dir);
    engine::LogCapture log;
    game::RemoteConfigController::CheckDefaultsResource();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("lacks the keys is_required_internet"));
    // No Launch is used here, so the store is joined by hand. It is empty, which sends GetConfig
    // on to the defaults resource, whose value is "2".
    game::SdkServices::Instance().settings = &settings;
    EXPECT_EQ(game::CacheRemoteConfig::GetConfig("show_inter_stage_played")->Data, "2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "the entry without a key";
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfigController, InterstitialsPolicyAndLevelCountsFollowTheValues) {
    struct Case {
        // An interstitial needs an unlocked level above the configured one, not equal to it: with
        // 3 configured, level 3 is refused and level 4 allowed.
        int levelBefore, unlocked;
        bool allowed;
    } cases[] = {{1, 1, false}, {1, 2, true}, {3, 3, false}, {3, 4, true}};
    for (const Case& c : cases) {
        engine::Runtime rt{game::GameRuntimeOptions()};
        auto dir = FreshFolder("inter");
        std::string source =
            WriteFile(dir / "t.json", Template({{"show_inter_stage_played", std::to_string(c.levelBefore)}}));
        engine::MemorySettingsStore settings;
        Launch launch(settings, Profile("normal", source));
        AssignOnFetch();
        launch.Settle();
        EXPECT_EQ(RC::CanShowInterstial(c.unlocked), c.allowed) << c.levelBefore << " / " << c.unlocked;
        std::filesystem::remove_all(dir);
    }

    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("offline"));
    int opened = 0;
    // The first hook supplies the unlocked level, the second stands for opening the policy screen.
    // Offline the configured level is 1, so 2 is enough for an interstitial.
    RC::SetHooks([] { return 2; }, [&] { ++opened; });
    EXPECT_TRUE(RC::CanShowInterstial()) << "the level comes from the boot's hook";
    EXPECT_FALSE(RC::CanShowPolicy()) << "while the policy toggle is off";
    // The second call is ignored because the policy counts as open until it is turned off, after
    // which the third call opens it again. The toggle does not hold ShowPolicy() back; it governs
    // CanShowPolicy().
    RC::ShowPolicy();
    RC::ShowPolicy();
    EXPECT_EQ(opened, 1);
    RC::TurnOffPolicty();
    RC::ShowPolicy();
    EXPECT_EQ(opened, 2);
}

TEST(RemoteConfigController, ANonsenseLevelCountIsRefusedAndTheCurrentOneKept) {
    auto dir = FreshFolder("counts");
    // The two counts are judged separately: the 0 is refused and the boss count stays 3, while the
    // theme count of 4 from the same fetch is taken.
    std::string source = WriteFile(dir / "t.json", Template({{"levels_per_boss", "0"}, {"levels_per_theme", "4"}}));
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("normal", source));
    AssignOnFetch();
    // Placed before Settle(), because the values are assigned, and the refusal logged, during its
    // frames.
    engine::LogCapture log;
    launch.Settle();
    EXPECT_EQ(game::GameConstants::LEVELS_PER_BOSS(), 3);
    EXPECT_EQ(game::GameConstants::LEVELS_PER_THEME(), 4);
    EXPECT_TRUE(log.Contains("levels_per_boss = 0 is not a level count"));
    std::filesystem::remove_all(dir);
}
