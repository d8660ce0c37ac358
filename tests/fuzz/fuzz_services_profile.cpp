// Any bytes as the data folder's services settings file (service_profile.json): the profile
// loads with or without one error, never crashes, and the delays it asks for can be waited
// for by the stand-ins' worker threads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/common/DelayedWorkers.h"
#include "sdk/profile/ServiceProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder per fuzzing process, removed when it ends.
    static const std::filesystem::path folder = [] {
        char name[] = "/tmp/crowdrun-fuzz-profile-XXXXXX";
        const char* made = mkdtemp(name);
        if (made == nullptr)
            std::abort();
        std::filesystem::path path = made;
        static const std::filesystem::path cleanup = path;
        std::atexit([] { std::filesystem::remove_all(cleanup); });
        return path;
    }();
    {
        std::ofstream out(folder / sdk::ServiceProfile::FILE_NAME, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    sdk::ServiceProfile profile = sdk::ServiceProfile::Load(folder.string(), "", "", error);
    sdk::StandInAnalyticsOptions analytics = profile.AnalyticsOptions();
    sdk::StandInRemoteConfigOptions remote =
        profile.RemoteConfigOptions("assets/remote_config_template.json");
    // The stand-ins wait these delays on their worker threads; stopping at once must end them.
    sdk::DelayedWorkers workers;
    workers.Run(analytics.readinessDelaySeconds, [] {});
    workers.Run(remote.latencySeconds, [] {});
    workers.Stop();
    return 0;
}
