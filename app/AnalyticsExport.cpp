/*
 * Opens the event store in the game's data folder and writes its events and crash records to two
 * text files. The store must open before either output file is touched, so a failure there leaves
 * an earlier export as it was. Each failure prints one sentence to stderr and returns 1.
 */
#include "app/AnalyticsExport.h"

#include <cstdio>
#include <fstream>

#include "engine/device/DataFolder.h"
#include "game/GameBoot.h"
#include "game/core/GameConstants.h"
#include "sdk/analytics/LocalEventStore.h"

namespace app {

int WriteAnalyticsExport(const CommandLine& cmd) {
    // The same folder the game saves in: the game's own names, or --data-dir.
    engine::RuntimeOptions names = game::GameRuntimeOptions();
    engine::DataFolder folder =
        engine::DataFolder::Open(cmd.dataDir, names.organisationName, names.applicationName);
    std::string error;
    // Open is not called for an invalid folder, so error stays empty and the message falls back to
    // "no data folder".
    auto store = folder.IsValid() ? sdk::LocalEventStore::Open(folder.Path().string(), error) : nullptr;
    if (!store) {
        std::fprintf(stderr, "crowdrun: %s\n", error.empty() ? "no data folder" : error.c_str());
        return 1;
    }
    std::ofstream events(cmd.analyticsExport, std::ios::trunc);
    std::ofstream crashes(cmd.analyticsExport + ".crash", std::ios::trunc);
    if (!events || !crashes) {
        std::fprintf(stderr, "crowdrun: cannot write %s\n", cmd.analyticsExport.c_str());
        return 1;
    }
    sdk::ExportInfo info;
    info.appVersion = game::GameConstants::BUILD_VERSION_CODE;
    store->ExportJsonLines(events, info);
    store->ExportCrashJsonLines(crashes);
    // Buffered text may fail only on its way to the disk, so flush before the streams are tested.
    events.flush();
    crashes.flush();
    if (!events || !crashes) {
        std::fprintf(stderr, "crowdrun: writing %s failed\n", cmd.analyticsExport.c_str());
        return 1;
    }
    std::printf("crowdrun: %zu events written to %s\n", store->Events().size(), cmd.analyticsExport.c_str());
    return 0;
}

} // namespace app
