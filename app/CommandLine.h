#pragma once
// The game's command-line options.

#include <string>

namespace app {

/// Parsed options. Negative frame / second counts mean "not given".
struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;
    double seconds = -1.0;
    std::string dataDir;
    unsigned long long seed = 1;
    std::string scene;
    std::string screenshot;  ///< window mode: save the last frame here as a PNG
    std::string inputScript; ///< replay this scripted input timeline
    std::string servicesProfile; ///< stand-in services' profile (normal, offline, slow, broken-config)
    std::string adsProfile;      ///< ad-mediation stand-in's profile (fill, no-fill, slow, offline, flaky, consent)
    std::string remoteConfig;    ///< remote configuration template: a path or an http(s) URL
    std::string analyticsExport; ///< write the data folder's analytics export here and exit
};

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string UsageText();
/// Makes sure the `--data-dir` folder exists (creating it) and can hold saves; an unusable one
/// is refused with a sentence in `error` rather than saving somewhere else. Empty passes.
bool CheckDataDir(const std::string& dir, std::string& error);

} // namespace app
