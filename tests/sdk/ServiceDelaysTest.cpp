// The delays a services settings file asks for: bounded when read, and waited for by the
// stand-ins' worker threads however large they are.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "sdk/common/DelayedWorkers.h"
#include "sdk/mediation/MediationProfile.h"
#include "sdk/profile/ServiceProfile.h"

namespace {

struct ProfileFolder {
    std::filesystem::path path;
    ProfileFolder() {
        char name[] = "/tmp/crowdrun-profile-test-XXXXXX";
        path = mkdtemp(name);
    }
    ~ProfileFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& text) const {
        std::ofstream(path / sdk::ServiceProfile::FILE_NAME, std::ios::trunc) << text;
    }
};

} // namespace

TEST(ServiceProfile, DelaysOutsideZeroToAnHourAreRefusedWithOneSentence) {
    struct Case {
        const char* file;
        double readiness;
        double fetch;
        bool error;
    } cases[] = {
        {R"({"profile":"slow","readiness_delay_seconds":30,"fetch_latency_seconds":0})", 30.0, 0.0, false},
        {R"({"readiness_delay_seconds":3600})", 3600.0, 0.3, false},
        {R"({"readiness_delay_seconds":1e12})", 0.2, 0.3, true},
        {R"({"profile":"slow","fetch_latency_seconds":1e300})", 2.0, 4.0, true},
        {R"({"fetch_latency_seconds":-1})", 0.2, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ProfileFolder folder;
        folder.Write(c.file);
        std::string error;
        sdk::ServiceProfile profile = sdk::ServiceProfile::Load(folder.path.string(), "", "", error);
        EXPECT_DOUBLE_EQ(profile.readinessDelaySeconds, c.readiness);
        EXPECT_DOUBLE_EQ(profile.fetchLatencySeconds, c.fetch);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

// The ads stand-in reads its load latency from the same file under the same bound.
TEST(MediationProfile, ALoadLatencyOutsideZeroToAnHourIsRefusedWithOneSentence) {
    const double standard = sdk::MediationProfile{}.loadLatencySeconds;
    struct Case {
        const char* file;
        double latency;
        bool error;
    } cases[] = {
        {R"({"ads_load_latency_seconds":2})", 2.0, false},
        {R"({"ads_load_latency_seconds":1e12})", standard, true},
        {R"({"ads_load_latency_seconds":-1})", standard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ProfileFolder folder;
        folder.Write(c.file);
        std::string error;
        EXPECT_DOUBLE_EQ(sdk::MediationProfile::Load(folder.path.string(), "", error).loadLatencySeconds, c.latency);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

// A wait far beyond the clock's range must still be a wait (it once wrapped into the past and
// ran the job at once), and stopping must still end it.
TEST(DelayedWorkers, AHugeDelayWaitsUntilStoppedAndNeverRunsItsJob) {
    for (double seconds : {1.0e12, 1.0e300}) {
        SCOPED_TRACE(seconds);
        std::atomic<bool> ran{false};
        sdk::DelayedWorkers workers;
        workers.Run(seconds, [&ran] { ran = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(ran.load());
        const auto start = std::chrono::steady_clock::now();
        workers.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(ran.load());
    }
}
