#pragma once
// Shared set-up of the services tests: a runtime with the stand-in services joined as the boot
// joins them, zero latencies, an in-memory settings store and a template of the test's own.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/GameBoot.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/services/GameServices.h"
#include "game/services/SdkServices.h"

namespace services_test {

inline std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("crowdrun_services_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

/// A template giving each key its text.
inline std::string Template(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text = R"({"parameters":{)";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + ("\"" + values[i].first + "\":{\"defaultValue\":{\"value\":\"" + values[i].second + "\"}}");
    return text + "}}";
}

/// One launch: the services of `profile` (zero latency) over `store`, optionally in a data
/// folder. Call Settle() to run the frames in which readiness and the fetch arrive.
struct Launch {
    engine::Runtime rt{game::GameRuntimeOptions()};
    Launch(engine::ISettingsStore& store, sdk::ServiceProfile profile, const std::string& dataFolder = {},
           bool developmentBuild = false) {
        profile.readinessDelaySeconds = 0.0;
        profile.fetchLatencySeconds = 0.0;
        game::GameServicesOptions options;
        options.dataFolder = dataFolder;
        options.settings = &store;
        options.developmentBuild = developmentBuild;
        game::InstallGameServices(rt, options, profile);
    }
    void Settle(int frames = 4) { rt.RunFrames(frames); }
    sdk::LocalEventStore& Events() { return *game::SdkServices::Instance().eventStore; }
};

inline sdk::ServiceProfile Profile(const std::string& name, const std::string& source = {}) {
    sdk::ServiceProfile profile = *sdk::ServiceProfile::Named(name);
    profile.remoteConfigSource = source;
    return profile;
}

} // namespace services_test
