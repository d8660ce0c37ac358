// crowdrun: the game. Parses the command line and runs the window or the headless loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    app::CommandLine cmd;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, cmd, error)) {
        std::fprintf(stderr, "crowdrun: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 64;
    }
    if (cmd.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    if (!cmd.headless) {
        // The window mode joins once the renderer lands; until then say so and run headless.
        std::printf("crowdrun: the window mode is not built yet; running the headless loop.\n");
        cmd.headless = true;
        if (cmd.frames < 0 && cmd.seconds < 0)
            cmd.seconds = 3.0;
    }
    return app::RunHeadless(cmd);
}
