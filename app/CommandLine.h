#pragma once
// The game's command-line options.

#include <chrono>
#include <string>

namespace app {

/// Parsed options. Negative frame / second counts mean "not given".
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool sound = false; ///< headless: play through the sound device, frames on the wall clock
    int frames = -1;
    double seconds = -1.0;
    std::string dataDir;
    unsigned long long seed = 1;
    std::string scene;
    int level = -1;          ///< >= 0: the first gameplay scene plays this level as given
    std::string screenshot;  ///< window mode: save the last frame here as a PNG
    std::string inputScript; ///< replay this scripted input timeline
    std::string servicesProfile; ///< stand-in services' profile (normal, offline, slow, broken-config)
    std::string adsProfile;      ///< ad-mediation stand-in's profile (fill, no-fill, slow, offline, flaky, consent)
    std::string remoteConfig;    ///< remote configuration template: a path or an http(s) URL
    std::string analyticsExport; ///< write the data folder's analytics export here and exit
    bool untilHome = false;      ///< end the run at the home screen's first interactive frame
    /// When main() began (set by main, not parsed): start-up timing counts from here.
    std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
    bool checkLevels = false;    ///< play levels checkFrom..checkTo with the checker's bots and exit
    int checkFrom = 0;
    int checkTo = 40;
    std::string checkReport;     ///< the checker's JSON report
    std::string checkPlot;       ///< the checker's difficulty-curve picture (PNG, or SVG by its name)
    int soak = 0;                ///< > 0: boot headless and let the good bot play this many levels
};

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string UsageText();
/// Makes sure the `--data-dir` folder exists (creating it) and can hold saves; an unusable one
/// is refused with a sentence in `error` rather than saving somewhere else. Empty passes.
bool CheckDataDir(const std::string& dir, std::string& error);

} // namespace app
