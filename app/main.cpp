// crowdrun: the game. Parses the command line and runs the window or the headless loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AnalyticsExport.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LevelChecker.h"
#include "app/SoakRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    app::CommandLine cmd;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, cmd, error)) {
        std::fprintf(stderr, "crowdrun: %s (see --help)\n", error.c_str());
        // 64 is also what RunWindow returns when the input script fails to load.
        return 64;
    }
    if (cmd.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    // Checked after the help text, which therefore prints even with a bad data directory, and
    // before every mode below.
    if (!app::CheckDataDir(cmd.dataDir, error)) {
        std::fprintf(stderr, "crowdrun: %s\n", error.c_str());
        return 64;
    }
    // The first match wins: a level check runs even if a soak or an export was also asked for.
    if (cmd.checkLevels)
        return app::LevelChecker::Run(cmd.checkFrom, cmd.checkTo, cmd.checkReport, cmd.checkPlot, cmd.seed);
    if (cmd.soak > 0)
        return app::SoakRunner::Run(cmd);
    if (!cmd.analyticsExport.empty())
        return app::WriteAnalyticsExport(cmd);
    // Headless is consulted only here, once no other mode has matched.
    if (!cmd.headless)
        return app::RunWindow(cmd);
    return app::RunHeadless(cmd);
}
