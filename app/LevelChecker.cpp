/*
 * Plays levels without a display and turns the outcome into a table, a JSON report, a plot and an
 * exit code. For each level the stage data is checked first in a runtime of its own, then the good
 * and the careless bot each play it in a fresh runtime with an in-memory save. One play runs frame
 * by frame until the level ends or the time limit passes, sampling the crowd on the way, and
 * gathers its errors last. The event manager, the save manager and the log echo are reached
 * globally, so what a play or a range registers or switches there is undone before it returns.
 */
#include "app/LevelChecker.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <time.h>
#include <unistd.h>

#include "app/LevelCheckPlot.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonCodec.h"
#include "engine/log/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/core/GameEventsManager.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace app {

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Frames the gameplay scene gets to build its level and show the home screen before the touch.
constexpr int BUILD_FRAMES = 5;
// Limits the log lines copied into a run. The checker's own findings are added first and count
// towards it: with two of them, three log lines still fit.
constexpr size_t MAX_ERRORS = 5;

// CPU time used by the whole process so far, every thread included. Callers take the difference of
// two readings.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const char* BotName(game::LevelBotStyle style) {
    return style == game::LevelBotStyle::Good ? "good" : "careless";
}

// The buffer holds 63 characters and snprintf cuts off anything longer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Fills with spaces up to `width`; `right` puts them in front, so Pad("7", 5, true) is four spaces
// and a 7. Longer text is returned uncut and pushes the rest of its row to the right.
std::string Pad(std::string text, size_t width, bool right = false) {
    if (text.size() >= width)
        return text;
    return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

// The largest crowd count and the wall and CPU timings of the run are left out of the report.
engine::Json RunJson(const LevelCheckRun& run) {
    engine::Json out = engine::Json::object();
    out["won"] = run.won;
    out["ended"] = run.ended;
    out["survivors"] = run.survivors;
    out["multiplier"] = run.multiplier;
    out["reward"] = run.reward;
    out["lowest"] = {{"count", run.lowest}, {"z", run.lowestZ}, {"after", run.lowestAfter}};
    out["seconds"] = run.seconds;
    out["errors"] = run.errors;
    return out;
}

// The widths must match the headings built in TableText: 5 + 5 + 7 + 6 + 5 + 6 + 7 = 41
// characters, where the 6 is " @" plus four for z. `ended` is tested before `won`, so a play that
// ran out of time shows as HUNG and not as lost.
std::string RunCells(const LevelCheckRun& run) {
    std::string outcome = !run.ended ? "HUNG" : run.won ? "won" : "lost";
    return Pad(outcome, 5) + Pad(std::to_string(run.survivors), 5, true) + Pad("x" + Fixed(run.multiplier, 1), 7, true) +
           Pad(Fixed(run.reward, 0), 6, true) + Pad(std::to_string(run.lowest), 5, true) + " @" +
           Pad(Fixed(run.lowestZ, 0), 4) + Pad(Fixed(run.seconds, 1) + "s", 7, true);
}

// On a terminal the carriage return redraws one line in place, and the line break comes with the
// last call. Elsewhere each call prints a full line, which keeps a redirected log readable.
void DrawProgress(int done, int total, int level, bool tty) {
    if (!tty) {
        std::fprintf(stderr, "checked level %d (%d of %d)\n", level, done, total);
        return;
    }
    constexpr int WIDTH = 30;
    // Whole-number division rounds down: 3 of 10 levels fill 9 of the 30 cells. A total of zero
    // shows a full bar instead of dividing by zero.
    const int filled = total > 0 ? done * WIDTH / total : WIDTH;
    std::fprintf(stderr, "\r[%s%s] %d/%d  %s %d ", std::string(filled, '#').c_str(),
                 std::string(WIDTH - filled, '.').c_str(), done, total, done == total ? "done, last" : "playing level",
                 level);
    if (done == total)
        std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

} // namespace

LevelCheckRun LevelChecker::PlayLevel(int level, game::LevelBotStyle style, unsigned long long seed) {
    LevelPlaySetUp setUp;
    setUp.level = level;
    setUp.style = style;
    setUp.seed = seed;
    return PlayLevel(setUp);
}

LevelCheckRun LevelChecker::PlayLevel(const LevelPlaySetUp& setUp) {
    const int level = setUp.level;
    const game::LevelBotStyle style = setUp.style;
    LevelCheckRun run;
    run.bot = BotName(style);
    // Starts capturing before the runtime exists, so messages from its construction count too. The
    // lines are read before the runtime is torn down, so messages from the teardown do not.
    engine::LogCapture log;
    // Declared before the runtime and so destroyed after it.
    engine::MemorySettingsStore store;
    engine::RuntimeOptions options = game::GameRuntimeOptions();
    options.headless = true;
    options.seed = setUp.seed;
    options.extraAssetsFolders.insert(options.extraAssetsFolders.end(), setUp.extraAssetsFolders.begin(),
                                      setUp.extraAssetsFolders.end());
    engine::Runtime rt{options};
    // Nobody looks at the checker's frames: the renderer describes none.
    game::InstallGameSystems(rt, std::make_unique<engine::NullRenderBackend>(engine::NullRenderBackend::Frames::Skipped));
    game::RegisterGameContent(rt);
    game::SaveManager::SetStore(&store);
    game::Manager::SetSceneFadeDuration(0.0f);
    // Progress is written after the store is swapped in and before the scene loads, so the scene
    // starts from this level and crowd. With START_CROWD at 20 the upgrade level is 19, as a fresh
    // save already has one stickman.
    game::SaveManager::PlayerProgressData().UnlockedLevel = level;
    game::SaveManager::PlayerUpgradeData().UnitUpgradeLevel = START_CROWD - 1;

    // The callbacks hold references to these two counters, so they must be unregistered before the
    // function returns.
    int wins = 0, losses = 0;
    game::GameEventsManager::GamePlayCallback onWin([&wins](const std::any&) { ++wins; });
    game::GameEventsManager::GamePlayCallback onLose([&losses](const std::any&) { ++losses; });
    auto& events = game::GameEventsManager::Instance();
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, onWin);
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, onLose);

    // An empty value passes no level number to the scene, which leaves the saved progress set
    // above as the place where the level is named.
    const std::any asked = setUp.asGiven ? std::any(level) : std::any();
    // A failed load does not return early: the clean-up at the end still has to run, and the
    // missing session is then reported as well.
    if (!game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE, asked))
        run.errors.push_back("the gameplay scene could not be loaded");
    rt.RunFrames(BUILD_FRAMES, FRAME);
    game::PlaySceneController* session = game::PlaySceneController::Instance();
    if (session == nullptr) {
        run.errors.push_back("no play session after the gameplay scene loaded");
    } else {
        game::LevelBot bot(rt, style);
        bool reached = false;
        // Minus one means no sample yet, so the first count is taken whatever its size. It becomes
        // 0 after the play if no sample was made.
        run.lowest = -1;
        // 180 s at 60 frames per second is about 10800 frames.
        const int maxFrames = static_cast<int>(MAX_LEVEL_SECONDS / FRAME);
        int frames = 0;
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = ProcessCpuSeconds();
        // The bot acts before each frame so that the frame sees its touch; the crowd is read
        // afterwards, in the state that frame left. Frames before the level starts count towards
        // the limit and towards `seconds`, but give no samples.
        for (; frames < maxFrames && !session->IsLevelEnded(); ++frames) {
            bot.Step();
            rt.Frame(FRAME);
            game::IPlayerCrowd* crowd = session->GetCharacterController();
            if (crowd == nullptr || !session->IsLevelStarted())
                continue;
            // Survivors are taken once, on the first frame in which the ending is reached. From
            // that frame on the lowest and highest counts stay fixed, so stickmen lost in the
            // ending do not show up as a low point on the road.
            if (!reached && session->GetIfReachedEndLevel()) {
                reached = true;
                run.survivors = crowd->GetNumberOfStickman();
            }
            if (!reached) {
                const int count = std::max(crowd->GetNumberOfStickman(), 0);
                run.highest = std::max(run.highest, count);
                // The strict comparison keeps the first place where the low was reached: with
                // counts 20, 12, 15, 12 the position and track object are those of the first 12.
                if (run.lowest < 0 || count < run.lowest) {
                    run.lowest = count;
                    run.lowestZ = crowd->GetForwardPosition();
                    run.lowestAfter = session->GetSessionData().StepId;
                }
            }
        }
        run.seconds = static_cast<float>(frames) * FRAME;
        run.playWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        run.playCpuSeconds = ProcessCpuSeconds() - cpu0;
        run.ended = session->IsLevelEnded();
        bot.Release();
        rt.RunFrames(2, FRAME); // anything reported after the end is reported here
        const game::RewardData& reward = session->GetRewardData();
        // A win needs one win event, no loss event and a reward that agrees. A level that reports
        // both a win and a loss is therefore not counted as won.
        run.won = run.ended && wins == 1 && losses == 0 && reward.IsWin;
        if (run.won) {
            run.multiplier = reward.StairMultiplier;
            run.reward = reward.GameEndLevelType == game::EndLevelType::boss ? reward.GetBossRewardValue(true)
                                                                              : reward.GetStairRewardValue();
        } else {
            // A crowd can reach the ending and still lose there, so the count sampled on arrival
            // is cleared.
            run.survivors = 0;
        }
        if (!run.ended)
            run.errors.push_back("the level did not end within " + Fixed(MAX_LEVEL_SECONDS, 0) + " s of play");
        if (wins + losses > 1)
            run.errors.push_back("the level ended " + std::to_string(wins + losses) + " times");
        run.lowest = std::max(run.lowest, 0);
    }
    // Unregistered while the callbacks and their counters still exist. The store is detached next
    // for the same reason: it is a local object, and the save manager would keep pointing at it.
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, onWin);
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, onLose);
    game::SaveManager::SetStore(nullptr);
    // Repeated messages are listed once, so an error logged every frame does not use up the whole
    // allowance.
    for (const auto& line : log.Lines())
        if ((line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception) &&
            run.errors.size() < MAX_ERRORS && std::find(run.errors.begin(), run.errors.end(), line.message) == run.errors.end())
            run.errors.push_back(line.message);
    return run;
}

LevelCheckResult LevelChecker::CheckLevel(int level, unsigned long long seed) {
    LevelCheckResult result;
    result.level = level;
    {
        // The block ends this runtime before the first play builds its own.
        engine::Runtime rt{game::GameRuntimeOptions()};
        game::RegisterGameContent(rt);
        result.problems = game::LevelLint::CheckLevel(rt.GetResources(), level);
    }
    result.good = PlayLevel(level, game::LevelBotStyle::Good, seed);
    result.careless = PlayLevel(level, game::LevelBotStyle::Careless, seed);
    return result;
}

// The careless bot may lose, but its play has to end and log no error. The good bot's win already
// implies that its play ended.
bool LevelChecker::Passes(const LevelCheckResult& r) {
    return r.problems.empty() && r.good.won && r.good.errors.empty() && r.careless.ended && r.careless.errors.empty();
}

std::string LevelChecker::TableText(const std::vector<LevelCheckResult>& results) {
    std::ostringstream out;
    const std::string runHead = Pad("", 5) + Pad("surv", 5, true) + Pad("mult", 7, true) + Pad("coins", 6, true) +
                                Pad("low", 5, true) + Pad(" @z", 6) + Pad("time", 7, true);
    // The 8 and 12 are the lengths of "good bot" and "careless bot", so both titles fill the 41
    // characters of the columns below them.
    out << "level | good bot" << std::string(runHead.size() - 8, ' ') << " | careless bot"
        << std::string(runHead.size() - 12, ' ') << " | notes\n";
    out << "      | " << runHead << " | " << runHead << " |\n";
    int goodWins = 0, carelessWins = 0, failing = 0;
    for (const LevelCheckResult& r : results) {
        // Stage data findings come first, then the errors of each play marked with the bot's name,
        // joined with semicolons.
        std::string notes;
        for (const auto& p : r.problems)
            notes += (notes.empty() ? "" : "; ") + (p.object.empty() ? "" : p.object + ": ") + p.reason;
        for (const LevelCheckRun* run : {&r.good, &r.careless})
            for (const auto& e : run->errors)
                notes += (notes.empty() ? "" : "; ") + run->bot + " bot: " + e;
        goodWins += r.good.won;
        carelessWins += r.careless.won;
        failing += !Passes(r);
        out << Pad(std::to_string(r.level), 5, true) << " | " << RunCells(r.good) << " | " << RunCells(r.careless) << " | "
            << (Passes(r) ? "" : "FAIL ") << notes << "\n";
    }
    out << "good bot won " << goodWins << " of " << results.size() << ", careless bot won " << carelessWins << " of "
        << results.size() << "; " << failing << (failing == 1 ? " level fails" : " levels fail") << "\n";
    return out.str();
}

// Tallies wins and failures by the same rules as TableText, so the summary agrees with the table
// for the same results.
std::string LevelChecker::JsonText(const std::vector<LevelCheckResult>& results, double wallSeconds) {
    engine::Json levels = engine::Json::array();
    int goodWins = 0, carelessWins = 0, failing = 0;
    for (const LevelCheckResult& r : results) {
        engine::Json level = engine::Json::object();
        level["level"] = r.level;
        level["passes"] = Passes(r);
        engine::Json problems = engine::Json::array();
        for (const auto& p : r.problems)
            problems.push_back({{"file", p.file}, {"object", p.object}, {"reason", p.reason}});
        level["problems"] = problems;
        level["good"] = RunJson(r.good);
        level["careless"] = RunJson(r.careless);
        levels.push_back(level);
        goodWins += r.good.won;
        carelessWins += r.careless.won;
        failing += !Passes(r);
    }
    engine::Json out = engine::Json::object();
    out["levels"] = levels;
    out["summary"] = {{"checked", results.size()}, {"goodWins", goodWins}, {"carelessWins", carelessWins},
                      {"failing", failing}, {"wallSeconds", wallSeconds}};
    return out.dump(2) + "\n";
}

// Returns 0 when every level passes and the requested files are written, otherwise 1. Both ends of
// the range are played: from 3 to 7 is 5 levels.
int LevelChecker::Run(int from, int to, const std::string& reportFile, const std::string& plotFile,
                      unsigned long long seed) {
    const bool tty = ::isatty(::fileno(stderr)) != 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<LevelCheckResult> results;
    const int total = to - from + 1;
    engine::Log::SetEcho(false); // the table is the output; the game's own log lines go to the report
    for (int level = from; level <= to; ++level) {
        // The bar is drawn before a level, with the count finished so far, to show what is being
        // played. Plain lines are printed after it. For the first of 5 levels the bar says 0/5 and
        // the plain line says 1 of 5.
        if (tty)
            DrawProgress(level - from, total, level, tty); // the bar, and the level being played
        results.push_back(CheckLevel(level, seed));
        if (!tty)
            DrawProgress(level - from + 1, total, level, tty);
    }
    if (tty)
        DrawProgress(total, total, to, tty);
    engine::Log::SetEcho(true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The table goes to standard output and the progress to the error stream, so the table can be
    // redirected alone.
    std::printf("%s", TableText(results).c_str());
    double played = 0;
    for (const auto& r : results)
        played += r.good.seconds + r.careless.seconds;
    std::printf("checked %d levels in %.1f s of wall time (%.0f s of play, %.0fx real time)\n", total, wall, played,
                wall > 0 ? played / wall : 0.0);
    // An empty list of results counts as passing.
    int code = std::all_of(results.begin(), results.end(), Passes) ? 0 : 1;
    if (!reportFile.empty()) {
        std::ofstream out(reportFile, std::ios::binary | std::ios::trunc);
        out << JsonText(results, wall);
        if (!out) {
            std::fprintf(stderr, "crowdrun: cannot write the report to '%s'\n", reportFile.c_str());
            code = 1;
        }
    }
    // Drawn even when the report failed or a level did not pass, as the picture helps to see why.
    if (!plotFile.empty()) {
        std::string error;
        if (!LevelCheckPlot::Write(plotFile, results, error)) {
            std::fprintf(stderr, "crowdrun: cannot draw the plot: %s\n", error.c_str());
            code = 1;
        }
    }
    return code;
}

} // namespace app
