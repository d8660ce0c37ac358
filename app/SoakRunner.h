#pragma once
// The soak: one headless game, booted as a player's is, played level after level by the level
// checker's good bot, the result screens passed with their own buttons, memory read at every
// level. Long runs under the sanitizers (scripts/soak) look for faults that only show after
// hours of play in one process.

#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace app {

/// One play of the gameplay scene: a lost level played again counts again.
struct SoakLevel {
    int played = 0;     ///< 1 for the first play of the run
    int level = 0;      ///< the player's level when it started (the saved progress)
    int builtLevel = 0; ///< the level the gameplay scene built (past the last one the loop starts again)
    bool won = false;
    bool hung = false;      ///< the level did not end within HUNG_LEVEL_SECONDS of play and was started again
    double gameSeconds = 0; ///< game time from the level's home screen to its end
    int savedLevel = 0;     ///< the progress read back from the store once the next level was up
    double rssMiB = 0;      ///< the process's resident memory then
    double seconds = 0;     ///< wall time since the boot
};

/// Plays through the real boot flow: the splash, the home screen, the level, the win or lose
/// screen, the next level. On the home screen the player buys the cheaper upgrade its coins
/// cover, as long as they cover one, then puts the finger down; the good bot steers the crowd;
/// a result screen is passed by tapping its button (next, claim, try again) once it is up.
/// Every touch goes through the touch input the game reads, as a scripted one does. No frame
/// pacing: frames of 1/60 s of virtual time, as fast as they run.
class SoakRunner {
public:
    /// The longest a level may take from its home screen to the next level's, seconds of game
    /// time (the result screens and their ads included), before the run counts as stuck.
    static constexpr float MAX_LEVEL_SECONDS = 300.0f;
    /// Play after which a level that has not ended counts as hung (as the level checker counts
    /// it): the soak reports it and loads the gameplay scene again, as a player would restart.
    static constexpr float HUNG_LEVEL_SECONDS = 180.0f;
    /// The longest the boot may take to the first home screen, seconds of game time.
    static constexpr float MAX_BOOT_SECONDS = 60.0f;

    struct Options {
        int levels = 1;
        std::string dataDir;
        unsigned long long seed = 1;
        std::string servicesProfile;
        std::string adsProfile;
    };
    struct Summary {
        int played = 0;
        int won = 0;
        int lost = 0;
        int hung = 0;
        int errors = 0; ///< errors and exceptions the game logged
    };

    /// Boots a game with `options` and plays `options.levels` levels, calling `onLevel` after
    /// each. False with the reason in `error` when the boot or a level got stuck.
    static bool Play(const Options& options, const std::function<void(const SoakLevel&)>& onLevel,
                     Summary& summary, std::string& error);

    /// `crowdrun --soak N`: a line per level on standard output, then the summary. 0 when every
    /// level was played to its end and nothing logged an error, 1 otherwise.
    static int Run(const CommandLine& cmd);

    /// The process's resident memory (VmRSS), MiB; 0 when it cannot be read.
    static double ResidentMiB();
};

} // namespace app
