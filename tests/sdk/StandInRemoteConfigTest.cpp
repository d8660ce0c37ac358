// The remote configuration stand-in: the template format, the service's conversions, and
// fetches over loopback HTTP with the service's failures.
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "sdk/remoteconfig/RemoteConfigTemplate.h"
#include "sdk/remoteconfig/RemoteConfigValue.h"
#include "sdk/remoteconfig/StandInRemoteConfig.h"

namespace {

const char* TEMPLATE = R"({
  "conditions": [{"name": "on_linux", "expression": "device.os == 'linux' && app.version == '1.0.1'"},
                 {"name": "never", "expression": "false"}],
  "parameters": {
    "show_inter_stage_played": {"defaultValue": {"value": "1"}, "conditionalValues": {"on_linux": {"value": "3"}}, "valueType": "NUMBER"},
    "is_toggle_policy": {"defaultValue": {"value": "true"}, "conditionalValues": {"never": {"value": "false"}}, "valueType": "BOOLEAN"},
    "left_to_app": {"defaultValue": {"useInAppDefault": true}},
    "greeting": {"defaultValue": {"value": "hello"}}
  }
})";

// Waits on a promise until the callback delivers the result. The callback must run exactly once:
// without it the wait never ends, and a second set_value would throw. The default age of 0 accepts
// no earlier values, so the fetch goes to the source.
sdk::FetchResult Fetch(sdk::StandInRemoteConfig& config, double maxAge = 0.0) {
    std::promise<sdk::FetchResult> done;
    config.FetchAsync(maxAge, [&](sdk::FetchResult r) { done.set_value(r); });
    return done.get_future().get();
}

// Blocks in the same way as Fetch. The result tells whether activation changed anything.
bool Activate(sdk::StandInRemoteConfig& config) {
    std::promise<bool> done;
    config.ActivateAsync([&](bool changed) { done.set_value(changed); });
    return done.get_future().get();
}

sdk::StandInRemoteConfigOptions Options(const std::string& source) {
    sdk::StandInRemoteConfigOptions options;
    options.source = source;
    // No artificial latency, so the tests do not wait without need. The timeout below still ends a
    // request that gets no reply.
    options.latencySeconds = 0.0;
    options.timeoutSeconds = 5.0;
    // Must match the version in the template's on_linux condition, or the fetching tests would
    // read "1" instead of "3".
    options.context.appVersion = "1.0.1";
    return options;
}

} // namespace

// The on_linux condition needs both the system and the version. Linux with 1.0.1 gives "3", while
// android with 1.0.1 and linux with 2.0 each miss one half and fall back to the default "1".
TEST(RemoteConfigTemplate, FirstHoldingConditionDecidesAndInAppDefaultsAreLeftOut) {
    std::string error;
    auto parsed = sdk::RemoteConfigTemplate::Parse(TEMPLATE, error);
    ASSERT_TRUE(parsed) << error;
    auto values = parsed->Evaluate({"linux", "1.0.1"});
    EXPECT_EQ(values["show_inter_stage_played"], "3");
    // Its only conditional value hangs on a condition that is always false, so the default stays.
    EXPECT_EQ(values["is_toggle_policy"], "true");
    // Uses count because operator[] would insert the missing key and hide that it was left out.
    EXPECT_EQ(values.count("left_to_app"), 0u);
    EXPECT_EQ(parsed->Evaluate({"android", "1.0.1"})["show_inter_stage_played"], "1");
    EXPECT_EQ(parsed->Evaluate({"linux", "2.0"})["show_inter_stage_played"], "1");
}

// Each text breaks one rule of the format. Parse must return nothing and name that rule in error.
TEST(RemoteConfigTemplate, MalformedTemplatesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"parameters": {"a": {"defaultValue": {"value": "1"}})", "not valid JSON"},
        {R"({"params": {}})", "no \"parameters\""},
        {R"({"parameters": {"a": {}}})", "no \"defaultValue\""},
        {R"({"parameters": {"a": {"defaultValue": {"value": 1}}}})", "no text \"value\""},
        {R"({"parameters": {"a": {"defaultValue": {"value": "abc"}, "valueType": "NUMBER"}}})", "not a valid NUMBER"},
        {R"({"parameters": {"a": {"defaultValue": {"value": "TRUE"}, "valueType": "BOOLEAN"}}})", "not a valid BOOLEAN"},
        {R"({"parameters": {"a": {"defaultValue": {"value": "1"}, "conditionalValues": {"x": {"value": "2"}}}}})",
         "unknown condition"},
        {R"({"conditions": [{"name": "c", "expression": "percent <= 5"}], "parameters": {}})", "cannot read"},
        // Members of another kind than the format's: refused, never an exception on the fetch's thread.
        {R"({"parameters": {"a": {"defaultValue": {"value": "1"}, "valueType": {"v": "6"}}}})",
         "valueType that is not a text"},
        {R"({"parameters": {"a": {"defaultValue": {"value": "1"}, "valueType": 3}}})", "valueType that is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(sdk::RemoteConfigTemplate::Parse(c.text, error));
        // Looks for a part of the message only, so the words around the reason may change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The template may come from any server: long conditions are read in one pass and never
// overflow the fetching thread's stack (a backtracking matcher used one frame per character).
TEST(RemoteConfigTemplate, LongConditionsAreReadWithoutRunningOutOfStack) {
    // A million characters is far more than a thread's stack could take at one frame per
    // character.
    const std::string longName(1000000, 'x');
    const std::string spaces(1000000, ' ');
    struct Case {
        std::string expression;
        bool readable;
        bool holdsOnLinux;
    } cases[] = {
        {"device.os == '" + longName + "'", true, false},
        {spaces + "device.os" + spaces + "==" + spaces + "'linux'" + spaces + "&&" + spaces + "true" + spaces, true,
         true},
        {"true" + spaces + "x", false, false},
        {"app.version == '" + longName, false, false},
        {"device.os == 'lin'ux'", false, false},
    };
    for (const Case& c : cases) {
        // Shortened, as is the error text below, so that a failure does not print megabytes.
        SCOPED_TRACE(c.expression.substr(0, 40));
        // The expression is pasted into the JSON as it is, so a case may not contain double quotes
        // or backslashes. Otherwise the JSON itself would be refused and not the condition.
        const std::string text = R"({"conditions": [{"name": "c", "expression": ")" + c.expression +
                                 R"("}], "parameters": {"k": {"defaultValue": {"value": "d"},
                                 "conditionalValues": {"c": {"value": "v"}}}}})";
        std::string error;
        auto parsed = sdk::RemoteConfigTemplate::Parse(text, error);
        // Stops here on a mismatch, since the evaluation below needs a parsed template.
        ASSERT_EQ(parsed.has_value(), c.readable) << error.substr(0, 200);
        if (parsed) {
            // The parameter is "v" where the condition holds and "d" where it does not. The long
            // system name is readable but differs from "linux", so it gives "d".
            EXPECT_EQ(parsed->Evaluate({"linux", "1.0"})["k"], c.holdsOnLinux ? "v" : "d");
        }
    }
}

// A value is kept as text and converted only when it is read, so a bad text shows up as an
// exception at the read.
TEST(RemoteConfigValue, ConversionsFollowTheService) {
    using V = sdk::RemoteConfigValue;
    using S = sdk::ValueSource;
    EXPECT_EQ(V("42", S::Remote).LongValue(), 42);
    EXPECT_EQ(V("-7", S::Remote).LongValue(), -7);
    EXPECT_DOUBLE_EQ(V("2.5e1", S::Remote).DoubleValue(), 25.0);
    for (const char* yes : {"1", "true", "TRUE", "yes", "on"})
        EXPECT_TRUE(V(yes, S::Remote).BooleanValue()) << yes;
    for (const char* no : {"0", "false", "No", "off"})
        EXPECT_FALSE(V(no, S::Remote).BooleanValue()) << no;
    EXPECT_THROW(V("abc", S::Remote).LongValue(), std::invalid_argument);
    // The whole text must be a number. Reading the leading 1 and ignoring ".5" would be wrong.
    EXPECT_THROW(V("1.5", S::Remote).LongValue(), std::invalid_argument);
    // Twenty digits exceed the 64-bit maximum of 9223372036854775807. This is reported as out of
    // range, apart from text that is no number.
    EXPECT_THROW(V("99999999999999999999", S::Remote).LongValue(), std::out_of_range);
    EXPECT_THROW(V("maybe", S::Remote).BooleanValue(), std::invalid_argument);
    // A value nobody has set converts to zero, false or empty text without throwing, unlike a
    // remote text that cannot be read.
    V unknown;
    EXPECT_EQ(unknown.Source(), S::Static);
    EXPECT_EQ(unknown.LongValue(), 0);
    EXPECT_FALSE(unknown.BooleanValue());
    EXPECT_EQ(unknown.StringValue(), "");
}

TEST(StandInRemoteConfig, FetchesOverHttpAndActivatesOnlyWhenAsked) {
    LoopbackServer server;
    server.Serve(TEMPLATE);
    sdk::StandInRemoteConfig config(Options(server.Url()));
    // The template marks this key as left to the app, so the default set here must still show
    // through after activation.
    config.SetDefaults({{"left_to_app", "from the app"}});
    sdk::FetchResult result = Fetch(config);
    ASSERT_TRUE(result.ok) << result.message;
    // The fetch has succeeded, but the key has no default and is not active yet, so its source is
    // still Static.
    EXPECT_EQ(config.GetValue("show_inter_stage_played").Source(), sdk::ValueSource::Static)
        << "fetched values wait for activation";
    EXPECT_TRUE(Activate(config));
    EXPECT_EQ(config.GetValue("show_inter_stage_played").LongValue(), 3);
    EXPECT_EQ(config.GetValue("left_to_app").StringValue(), "from the app");
    EXPECT_EQ(config.GetValue("left_to_app").Source(), sdk::ValueSource::Default);
    EXPECT_EQ(config.AllValues().at("greeting"), "hello");
    // The fetched values were taken over by the first activation, so the second reports no change.
    EXPECT_FALSE(Activate(config)) << "nothing new to activate";
    EXPECT_EQ(server.Requests(), 1);
}

TEST(StandInRemoteConfig, FailuresAreReportedAsTheServiceReportsThemAndKeepWhatWasActive) {
    LoopbackServer server;
    server.Serve(TEMPLATE);
    auto options = Options(server.Url());
    // The good fetch, the malformed body and the 404 use up the three attempts, so failed fetches
    // count too. The fourth is throttled.
    options.maxFetchesPerHour = 3;
    sdk::StandInRemoteConfig config(options);
    ASSERT_TRUE(Fetch(config).ok);
    Activate(config);

    // The status is 200, so this failure can come only from parsing the cut-off body.
    server.Serve("{\"parameters\": ", 200);
    sdk::FetchResult malformed = Fetch(config);
    EXPECT_FALSE(malformed.ok);
    EXPECT_EQ(malformed.errorCode, sdk::FetchResult::FETCH_FAILED);
    EXPECT_NE(malformed.message.find("not valid JSON"), std::string::npos) << malformed.message;

    server.Serve("gone", 404);
    sdk::FetchResult missing = Fetch(config);
    EXPECT_EQ(missing.errorCode, sdk::FetchResult::FETCH_FAILED);
    EXPECT_NE(missing.message.find("404"), std::string::npos) << missing.message;

    sdk::FetchResult throttled = Fetch(config);
    EXPECT_EQ(throttled.errorCode, sdk::FetchResult::THROTTLED) << throttled.message;
    EXPECT_EQ(server.Requests(), 3) << "a throttled fetch never reaches the server";
    // Activating after the failures must not replace the good values with nothing.
    Activate(config);
    EXPECT_EQ(config.GetValue("show_inter_stage_played").LongValue(), 3) << "the good values stay active";
}

// The age passed to a fetch says how old the values at hand may be. With 3600 the second fetch is
// answered without a request; with 0 the server is asked again.
TEST(StandInRemoteConfig, RecentValuesServeWithinTheCacheAgeAndNetworkDownFails) {
    LoopbackServer server;
    server.Serve(TEMPLATE);
    sdk::StandInRemoteConfig config(Options(server.Url()));
    ASSERT_TRUE(Fetch(config, 3600.0).ok);
    ASSERT_TRUE(Fetch(config, 3600.0).ok);
    EXPECT_EQ(server.Requests(), 1) << "the second fetch used the values fetched a moment ago";
    ASSERT_TRUE(Fetch(config, 0.0).ok);
    EXPECT_EQ(server.Requests(), 2);

    // The server is still running, so the unchanged count of 2 shows that the switch stops the
    // request before it leaves.
    auto offline = Options(server.Url());
    offline.networkDown = true;
    sdk::StandInRemoteConfig down(offline);
    sdk::FetchResult result = Fetch(down);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, sdk::FetchResult::FETCH_FAILED);
    EXPECT_EQ(server.Requests(), 2);

    // Nothing is expected to listen on port 1, so the connection itself fails. The caller sees the
    // same code as for a bad status.
    sdk::StandInRemoteConfig nowhere(Options("http://127.0.0.1:1/template.json"));
    EXPECT_EQ(Fetch(nowhere).errorCode, sdk::FetchResult::FETCH_FAILED);
    // A path that leads to no file also ends as a reported failure, with the same code as the
    // network errors.
    sdk::StandInRemoteConfig noFile(Options("/no/such/template.json"));
    EXPECT_EQ(Fetch(noFile).errorCode, sdk::FetchResult::FETCH_FAILED);
}
