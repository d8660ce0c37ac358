/*
 * Turns argv into a CommandLine, builds the help text and prepares the data folder.
 * ParseCommandLine walks the arguments once and stores each value as soon as it is accepted;
 * combinations of options are checked only after the loop, so those checks do not depend on the
 * order on the command line. Failures come back as false with a sentence in the caller's error
 * string, and nothing is printed here. Values accepted before a failure stay in the output, so a
 * caller should use it only after true.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/input/InputScriptText.h"

namespace app {

namespace {
// Whole decimal numbers only: no sign, no spaces, nothing after the digits, and nothing past
// the type's range (from_chars refuses an overflow instead of clamping it).
template <class T>
bool ParseWhole(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    // from_chars takes a leading minus for signed types, so the first character has to be a digit:
    // "-5" stops here, while "5x" fails below because ptr stops short of the end.
    if (text == end || *text < '0' || *text > '9')
        return false;
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}
// A finite decimal number; "inf", "nan", hexadecimal and out-of-range values are refused.
bool ParseDouble(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    // from_chars reads "inf" and "nan" in these formats too, which is why isfinite is still
    // needed. A minus sign passes, so the caller has to refuse negative values itself.
    auto [ptr, ec] = std::from_chars(text, end, out, std::chars_format::fixed | std::chars_format::scientific);
    return text != end && ec == std::errc() && ptr == end && std::isfinite(out);
}
// "N" or "FROM..TO", levels 0 to 40 (the authored ones), FROM not above TO.
bool ParseLevelRange(const char* text, int& from, int& to, std::string& error) {
    const std::string range(text);
    const size_t dots = range.find("..");
    // Without "..", dots is npos, so substr gives the whole text and b copies it: "7" means 7 to
    // 7. "3..9" splits into "3" and "9", and "3.." leaves b empty, which ParseWhole refuses.
    const std::string a = range.substr(0, dots), b = dots == std::string::npos ? a : range.substr(dots + 2);
    int lo = 0, hi = 0;
    // lo needs no bounds of its own: ParseWhole takes no sign, and lo may not exceed hi, which is
    // capped at 40.
    if (!ParseWhole(a.c_str(), lo) || !ParseWhole(b.c_str(), hi) || lo > hi || hi > 40) {
        error = "--check-levels needs a level or a range FROM..TO of levels 0 to 40, not '" + range + "'";
        return false;
    }
    // Stored only once both ends have passed, so a refused range leaves the caller's values alone.
    from = lo;
    to = hi;
    return true;
}
// The longest run --seconds may ask for: its frame count at 60 a second still fits an int.
constexpr double MAX_SECONDS = INT_MAX / 60;
// A soak of this many levels runs for weeks.
constexpr int MAX_SOAK_LEVELS = 1'000'000;
} // namespace

std::string UsageText() {
    std::string text = "Usage: crowdrun [options]\n"
                       "  --help            show this text\n"
                       "  --headless        run without a window, sound device or GPU, on a virtual\n"
                       "                    clock of exactly 1/60 s per frame\n"
                       "  --sound           headless: play through the sound device (OpenAL's default,\n"
                       "                    or the driver ALSOFT_DRIVERS names), frames paced to the\n"
                       "                    wall clock at 1/60 s each\n"
                       "  --frames N        stop after N frames\n"
                       "  --seconds S       stop after S seconds of (virtual) time\n"
                       "  --data-dir DIR    keep saves and logs in DIR instead of the user data folder\n"
                       "  --seed N          seed of the shared random generator (default 1)\n"
                       "  --scene NAME      start in the named scene instead of the boot scene\n"
                       "                    (e.g. RenderTest, LevelEditor)\n"
                       "  --level N         the first level played is level N, as given (no loop)\n"
                       "  --screenshot FILE window mode: save the last frame as a PNG when the run\n"
                       "                    ends (after --frames N or --seconds S; default 60 frames)\n"
                       "  --services-profile NAME  how the stand-in services behave: normal, offline,\n"
                       "                    slow or broken-config (default: the data folder's\n"
                       "                    service_profile.json, else normal)\n"
                       "  --ads-profile NAME  how the ad-mediation stand-in behaves: fill, no-fill,\n"
                       "                    slow, offline, flaky or consent (default: \"ads_profile\" in\n"
                       "                    service_profile.json, else fill)\n"
                       "  --remote-config SOURCE  remote configuration template, a file or an http(s) URL\n"
                       "                    (default: $CROWDRUN_REMOTE_CONFIG, else the shipped one)\n"
                       "  --analytics-export FILE  write the data folder's analytics events as JSON lines\n"
                       "                    (crash-report records to FILE.crash) and exit\n"
                       "  --until-home      end the run at the home screen's first interactive frame and\n"
                       "                    print when it came (start-up timing; scripts/coldstart)\n"
                       "  --check-levels [FROM..TO]  play levels FROM to TO (default 0..40) headless\n"
                       "                    with a good and a careless bot, print a table and exit\n"
                       "  --report FILE     with --check-levels: write the results as JSON\n"
                       "  --plot FILE       with --check-levels: draw survivors and coins per level\n"
                       "                    (PNG, or SVG when FILE ends in .svg)\n"
                       "  --soak N          boot headless and let the level checker's good bot play N\n"
                       "                    levels, pressing the result screens' buttons; a line per\n"
                       "                    level with its outcome and the memory in use (scripts/soak)\n"
                       "  --input-script FILE  replay scripted touches and keys, one event a line\n"
                       "                    (pixels from the bottom-left, '#' starts a comment):\n";
    // Straight from the parser's own table, so the list cannot fall behind it.
    for (const engine::InputScriptForm& form : engine::InputScriptForms()) {
        std::string line = std::string("<frame> ") + form.verb;
        if (*form.arguments != '\0')
            line += std::string(" ") + form.arguments;
        // Pads to at least 28 characters so the meanings line up, and keeps two spaces after a
        // longer form: 20 characters grow to 28, and 30 grow to 32.
        line.resize(std::max<size_t>(line.size() + 2, 28), ' ');
        text += "                    " + line + form.meaning + "\n";
    }
    std::string keys;
    // The separator goes in front of every name but the first, which is recognised by keys still
    // being empty.
    for (engine::InputKey key : engine::InputScriptKeys())
        keys += (keys.empty() ? "" : ", ") + std::string(engine::InputKeyName(key));
    text += "                    NAME: " + keys + "\n";
    return text;
}

// Stops at the first argument it refuses. A repeated option that takes a value overwrites the
// earlier value, because each branch simply assigns.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Consumes the following argument by advancing the loop's own i, captured by reference, so
        // the loop does not see it again as an option. The text itself is not examined: whatever
        // follows "--scene" becomes the scene name. A null return means error is already set.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // Scratch values for the number parsers, whose accepted range follows from the type passed
        // in. frames also serves --level and --soak, which are ints as well.
        int frames = 0;
        unsigned long long seed = 0;
        double d = 0;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            out.help = true;
        } else if (!std::strcmp(a, "--until-home")) {
            out.untilHome = true;
        } else if (!std::strcmp(a, "--headless")) {
            out.headless = true;
        } else if (!std::strcmp(a, "--sound")) {
            out.sound = true;
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = next("a number of frames");
            if (!v)
                return false;
            // Anything above INT_MAX is refused by ParseWhole itself, so no separate range check
            // is needed. The result is copied to out only after it has passed, which keeps -1
            // meaning "not given".
            if (!ParseWhole(v, frames)) {
                error = "--frames needs a whole number from 0 to " + std::to_string(INT_MAX) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
            out.frames = frames;
        } else if (!std::strcmp(a, "--seconds")) {
            const char* v = next("a number of seconds");
            if (!v)
                return false;
            // The limit comes from an integer division, 2147483647 / 60 = 35791394, and 35791394 *
            // 60 = 2147483640 still fits an int. NaN cannot reach these comparisons, because
            // ParseDouble refuses it.
            if (!ParseDouble(v, d) || d < 0 || d > MAX_SECONDS) {
                error = "--seconds needs a number from 0 to " + std::to_string(static_cast<long long>(MAX_SECONDS)) +
                        ", not '" + std::string(v) + "'";
                return false;
            }
            out.seconds = d;
        } else if (!std::strcmp(a, "--data-dir")) {
            const char* v = next("a folder");
            if (!v)
                return false;
            out.dataDir = v;
        } else if (!std::strcmp(a, "--seed")) {
            const char* v = next("a number");
            if (!v)
                return false;
            if (!ParseWhole(v, seed)) {
                error = "--seed needs a whole number from 0 to " + std::to_string(ULLONG_MAX) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
            out.seed = seed;
        } else if (!std::strcmp(a, "--scene")) {
            const char* v = next("a scene name");
            if (!v)
                return false;
            out.scene = v;
        } else if (!std::strcmp(a, "--level")) {
            const char* v = next("a level number");
            if (!v)
                return false;
            if (!ParseWhole(v, frames)) {
                error = "--level needs a whole number from 0 to " + std::to_string(INT_MAX) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
            out.level = frames;
        } else if (!std::strcmp(a, "--input-script")) {
            const char* v = next("a file");
            if (!v)
                return false;
            out.inputScript = v;
        } else if (!std::strcmp(a, "--services-profile")) {
            const char* v = next("a profile name");
            if (!v)
                return false;
            out.servicesProfile = v;
        } else if (!std::strcmp(a, "--ads-profile")) {
            const char* v = next("a profile name");
            if (!v)
                return false;
            out.adsProfile = v;
        } else if (!std::strcmp(a, "--remote-config")) {
            const char* v = next("a file or an http(s) URL");
            if (!v)
                return false;
            out.remoteConfig = v;
        } else if (!std::strcmp(a, "--analytics-export")) {
            const char* v = next("a file name");
            if (!v)
                return false;
            out.analyticsExport = v;
        } else if (!std::strcmp(a, "--screenshot")) {
            const char* v = next("a file name");
            if (!v)
                return false;
            out.screenshot = v;
        } else if (!std::strcmp(a, "--check-levels")) {
            out.checkLevels = true;
            // The range is optional: the next argument is taken as one unless it starts with "--".
            // So "--check-levels --report f" keeps the default 0 to 40, while "--check-levels 5"
            // checks level 5 alone. At the end of argv the first test fails and argv is not read
            // further.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 &&
                !ParseLevelRange(argv[++i], out.checkFrom, out.checkTo, error))
                return false;
        } else if (!std::strcmp(a, "--soak")) {
            const char* v = next("a number of levels");
            if (!v)
                return false;
            // ParseWhole must come first, since it fills frames for the two comparisons. Zero is
            // refused because a soak of 0 is how CommandLine says that none was asked for.
            if (!ParseWhole(v, frames) || frames < 1 || frames > MAX_SOAK_LEVELS) {
                error = "--soak needs a number of levels from 1 to " + std::to_string(MAX_SOAK_LEVELS) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
            out.soak = frames;
        } else if (!std::strcmp(a, "--report") || !std::strcmp(a, "--plot")) {
            // Both options share this branch, and the character after the two dashes, 'r' or 'p',
            // picks the field below.
            const char* v = next("a file name");
            if (!v)
                return false;
            (a[2] == 'r' ? out.checkReport : out.checkPlot) = v;
        } else {
            // There are no positional arguments, so a stray word that no option before it has
            // consumed ends up here too.
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    // Testing after the loop lets "--report f --check-levels" pass just like the reverse order. If
    // both files are given, the message names --report.
    if (!out.checkLevels && (!out.checkReport.empty() || !out.checkPlot.empty())) {
        error = std::string(out.checkReport.empty() ? "--plot" : "--report") + " goes with --check-levels";
        return false;
    }
    // level is compared with 0 because level 0 is a real request and -1 stands for "not given".
    // This test comes before the one for --sound, so "--soak 5 --sound" gets the message about
    // soaking rather than the one about headless runs.
    if (out.soak > 0 && (out.checkLevels || out.sound || !out.inputScript.empty() || !out.scene.empty() ||
                         out.level >= 0 || !out.screenshot.empty() || out.untilHome)) {
        error = "--soak boots the game and plays by itself: it takes --data-dir, --seed and the profiles only";
        return false;
    }
    if (out.sound && !out.headless) {
        error = "--sound is for headless runs (the window plays its sound anyway)";
        return false;
    }
    // Only an explicit --headless is tested here; a soak has already refused --screenshot above.
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs the window mode (a headless run draws no pixels)";
        return false;
    }
    return true;
}

// The checks run from the general to the particular, so the message names the first thing that is
// wrong: the folder cannot be made, it is something other than a folder, or it cannot be written
// to.
bool CheckDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty())
        return true;
    // Builds the sentence and returns false, so each check below can refuse and leave in one
    // statement.
    auto refuse = [&](const std::string& why) {
        error = "--data-dir '" + dir + "' cannot be used: " + why;
        return false;
    };
    std::error_code ec;
    // Makes missing parent folders too, and reports no error for a folder that already exists.
    // Passing ec turns file system failures into an error code instead of an exception.
    fs::create_directories(dir, ec);
    if (ec)
        return refuse(ec.message());
    if (!fs::is_directory(dir, ec))
        return refuse("it is not a folder");
    // Creating a file in a folder takes both write and search permission, so both are asked for.
    // access tests them for the process's real user ID.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return refuse("the folder is not writable");
    return true;
}

} // namespace app
