#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/device/DataFolder.h"
#include "engine/device/DevelopmentBuild.h"
#include "engine/device/Device.h"
#include "engine/device/NetworkReachability.h"
#include "engine/device/Platform.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
DeviceOptions InFolder(const fs::path& dir) {
    DeviceOptions options;
    options.dataDir = dir.string();
    return options;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

TEST(DataFolder, OverrideIsCreatedAndUsed) {
    audiotest::TempDir dir;
    fs::path wanted = dir.Path() / "nested" / "data";
    Device device(InFolder(wanted));
    ASSERT_TRUE(device.Data().IsValid());
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(device.Data().Path(), fs::canonical(wanted));
}

TEST(DataFolder, DefaultIsTheUserDataFolder) {
    audiotest::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    DataFolder folder = DataFolder::Open({}, "Some Studio", "SomeGame");
    if (old != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(folder.IsValid());
    EXPECT_EQ(folder.Path(), fs::canonical(dir.Path() / "Some Studio" / "SomeGame"));
}

TEST(DataFolder, AppendCreatesTheFileAndAddsToIt) {
    audiotest::TempDir dir;
    DataFolder folder(dir.Path());
    LogCapture log;
    EXPECT_TRUE(folder.AppendText("log_20240131.txt", "first\n"));
    EXPECT_TRUE(folder.AppendText("log_20240131.txt", "second\n"));
    EXPECT_TRUE(folder.AppendText("analytics/events.jsonl", "{}\n"));
    EXPECT_EQ(ReadAll(dir.Path() / "log_20240131.txt"), "first\nsecond\n");
    EXPECT_EQ(ReadAll(dir.Path() / "analytics" / "events.jsonl"), "{}\n");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(DataFolder, PathsThatLeaveTheFolderAreRefused) {
    audiotest::TempDir dir;
    fs::path inside = dir.Path() / "data";
    DataFolder folder(inside);
    fs::create_directories(dir.Path() / "outside");
    fs::create_directory_symlink(dir.Path() / "outside", inside / "link");

    for (const std::string& path : {std::string("../escape.txt"), std::string("a/../../escape.txt"),
                                    (dir.Path() / "outside" / "abs.txt").string(), std::string(""),
                                    std::string("link/through.txt"), std::string(".."), std::string("."),
                                    std::string("sub/../climbs-but-stays.txt"), std::string("x\0y", 3)}) {
        LogCapture log;
        EXPECT_FALSE(folder.Resolve(path).has_value()) << path;
        EXPECT_FALSE(folder.AppendText(path, "nope")) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one error per refused append: " << path;
    }
    EXPECT_TRUE(fs::is_empty(dir.Path() / "outside"));
    EXPECT_FALSE(fs::exists(dir.Path() / "escape.txt"));

    // Spellings without a ".." step that stay inside are fine.
    EXPECT_TRUE(folder.AppendText("./sub/./kept.txt", "ok"));
    EXPECT_EQ(ReadAll(inside / "sub" / "kept.txt"), "ok");
}

TEST(DataFolder, FailureCanBeReportedInsteadOfLogged) {
    audiotest::TempDir dir;
    DataFolder folder(dir.Path());
    LogCapture log;
    std::string error;
    EXPECT_FALSE(folder.AppendText("../x.txt", "t", &error));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_NE(error.find("climbs out"), std::string::npos) << error;
}

TEST(DataFolder, AFileLinkSwappedInIsNotFollowed) {
    audiotest::TempDir dir;
    fs::path inside = dir.Path() / "data";
    DataFolder folder(inside);
    std::ofstream(dir.Path() / "target.txt") << "keep";
    fs::create_symlink(dir.Path() / "target.txt", inside / "log.txt");
    EXPECT_FALSE(folder.AppendText("log.txt", "overwrite"));
    EXPECT_EQ(ReadAll(dir.Path() / "target.txt"), "keep");
}

TEST(NetworkReachability, ClassifiesInterfaces) {
    using R = NetworkReachability;
    auto iface = [](const char* name, bool up, bool running, bool loopback, bool routable) {
        return NetworkInterfaceInfo{name, up, running, loopback, routable};
    };
    struct Case {
        std::vector<NetworkInterfaceInfo> interfaces;
        R expected;
    };
    const Case cases[] = {
        {{}, R::NotReachable},
        {{iface("lo", true, true, true, true)}, R::NotReachable},
        {{iface("lo", true, true, true, true), iface("eth0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork},
        {{iface("eth0", false, false, false, true)}, R::NotReachable}, // cable out
        {{iface("wlan0", true, false, false, true)}, R::NotReachable}, // not associated
        {{iface("eth0", true, true, false, false)}, R::NotReachable},  // link-local only
        {{iface("wwan0", true, true, false, true)}, R::ReachableViaCarrierDataNetwork},
        {{iface("rmnet_data0", true, true, false, true), iface("wlan0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork}, // Wi-Fi wins over mobile data
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyNetworkInterfaces(c.interfaces), c.expected) << c.interfaces.size();
}

TEST(NetworkReachability, DetectionAgreesWithTheListedInterfaces) {
    auto interfaces = ListNetworkInterfaces();
    bool hasLoopback = false;
    for (const auto& i : interfaces)
        hasLoopback = hasLoopback || i.loopback;
    EXPECT_TRUE(hasLoopback) << "every Linux system lists lo";
    EXPECT_EQ(DetectNetworkReachability(), ClassifyNetworkInterfaces(interfaces));
}

TEST(DeviceReachability, OverrideWinsUntilCleared) {
    audiotest::TempDir dir;
    Device device(InFolder(dir.Path()));
    device.SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(device.Reachability(), NetworkReachability::NotReachable);
    device.SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(device.Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    device.SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(device.Reachability(), DetectNetworkReachability());
    EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::ReachableViaLocalAreaNetwork),
                 "ReachableViaLocalAreaNetwork");
}

TEST(Platform, NamesRoundTripAndMobileIsKnown) {
    for (RuntimePlatform p : {RuntimePlatform::Linux, RuntimePlatform::Windows, RuntimePlatform::MacOS,
                              RuntimePlatform::Android, RuntimePlatform::IOS, RuntimePlatform::Web}) {
        auto parsed = ParsePlatformName(PlatformName(p));
        ASSERT_TRUE(parsed.has_value()) << PlatformName(p);
        EXPECT_EQ(*parsed, p);
        EXPECT_EQ(IsMobilePlatform(p), p == RuntimePlatform::Android || p == RuntimePlatform::IOS);
    }
    EXPECT_FALSE(ParsePlatformName("linux").has_value()) << "names are exact";
    EXPECT_EQ(CurrentPlatform(), RuntimePlatform::Linux);

    audiotest::TempDir dir;
    Device device(InFolder(dir.Path()));
    EXPECT_STREQ(device.PlatformName(), "Linux");
    device.SetPlatformOverride(RuntimePlatform::IOS);
    EXPECT_STREQ(device.PlatformName(), "iOS");
    EXPECT_TRUE(IsMobilePlatform(device.Platform()));
}

TEST(DevelopmentBuild, SwitchThenEnvironmentThenBuildType) {
    struct Case {
        bool commandLine;
        const char* env;
        bool debugBuild;
        bool expected;
    };
    const Case cases[] = {
        {false, nullptr, false, false}, {false, nullptr, true, true}, {true, nullptr, false, true},
        {false, "1", false, true},      {false, "TRUE", false, true}, {false, "on", false, true},
        {false, "0", true, false},      {false, "off", true, false},  {true, "0", false, true},
        {false, "maybe", false, false}, {false, "maybe", true, true}, {false, "", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideDevelopmentBuild(c.commandLine, c.env, c.debugBuild), c.expected)
            << c.commandLine << " " << (c.env ? c.env : "(unset)") << " " << c.debugBuild;

    audiotest::TempDir dir;
    DeviceOptions options;
    options.dataDir = dir.Path().string();
    options.developmentBuild = true;
    EXPECT_TRUE(Device(options).IsDevelopmentBuild());
}

TEST(Clipboard, RoundTripsHeadless) {
    Clipboard clipboard;
    EXPECT_FALSE(clipboard.UsesSystemClipboard()) << "no window in tests";
    EXPECT_EQ(clipboard.Text(), "");
    clipboard.SetText("player id 42");
    EXPECT_EQ(clipboard.Text(), "player id 42");
}
