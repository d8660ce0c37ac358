#pragma once
// The level checker: plays every level of a range headless, once with a good bot and once with
// a careless one, checks each level's stage data, and reports as a terminal table, JSON and a
// picture of the difficulty curve.

#include <filesystem>
#include <string>
#include <vector>

#include "game/checker/LevelBot.h"
#include "game/checker/LevelLint.h"

namespace app {

/// One play of one level by one bot.
struct LevelCheckRun {
    std::string bot;       ///< "good" or "careless"
    bool ended = false;    ///< the level reported a win or a loss within the time limit
    bool won = false;
    int survivors = 0;     ///< stickmen reaching the ending (0 when lost)
    float multiplier = 0;  ///< the ending's multiplier (0 when lost)
    float reward = 0;      ///< coins the win screen pays, before any ad doubles them (0 when lost)
    int lowest = 0;        ///< the smallest count on the road before the ending
    float lowestZ = 0;     ///< where it happened, world z
    std::string lowestAfter; ///< the track object the crowd used last before it
    float seconds = 0;     ///< game time from the first touch to the level's end
    std::vector<std::string> errors; ///< errors and exceptions logged during the play
    int highest = 0;       ///< the largest count on the road before the ending
    double playWallSeconds = 0; ///< wall time the frames from the first touch to the end took
    double playCpuSeconds = 0;  ///< CPU time of the whole process (every thread) over those frames
};

/// What one play plays: the level, the bot, the seed, and where a level that is not the game's
/// own is found.
struct LevelPlaySetUp {
    int level = 0;
    game::LevelBotStyle style = game::LevelBotStyle::Good;
    unsigned long long seed = 1;
    /// Folders searched after the game's assets (a benchmark's own levels).
    std::vector<std::filesystem::path> extraAssetsFolders;
    /// Plays `level` as given, the way the level viewer's PLAY does, instead of mapping a number
    /// above the last authored level into the loop.
    bool asGiven = false;
};

/// Both plays of a level and its stage data findings.
struct LevelCheckResult {
    int level = 0;
    std::vector<game::LevelProblem> problems;
    LevelCheckRun good;
    LevelCheckRun careless;
};

/// Each play builds a fresh headless runtime with the game's real content and a new save in
/// memory, so levels never influence each other and any range gives the same numbers.
class LevelChecker {
public:
    /// The longest a level may take, seconds of game time, before it counts as hung.
    static constexpr float MAX_LEVEL_SECONDS = 180.0f;
    /// The crowd both bots start with: a player who has bought 19 unit upgrades (the levels
    /// are tuned for a crowd of this size; a fresh save starts with one stickman).
    static constexpr int START_CROWD = 20;

    /// Plays `level` with one bot from the game's own start (the first touch starts the run).
    static LevelCheckRun PlayLevel(int level, game::LevelBotStyle style, unsigned long long seed = 1);
    static LevelCheckRun PlayLevel(const LevelPlaySetUp& setUp);
    /// Checks the stage data and plays the level with both bots.
    static LevelCheckResult CheckLevel(int level, unsigned long long seed = 1);

    /// A level passes when its stage data has no finding, the good bot wins and nothing logged
    /// an error.
    static bool Passes(const LevelCheckResult& result);

    static std::string TableText(const std::vector<LevelCheckResult>& results);
    static std::string JsonText(const std::vector<LevelCheckResult>& results, double wallSeconds);

    /// `crowdrun --check-levels`: checks from..to with a progress bar on the error stream, prints
    /// the table, writes the report and the plot when asked. 0 when every level passes.
    static int Run(int from, int to, const std::string& reportFile, const std::string& plotFile,
                   unsigned long long seed);
};

} // namespace app
