// Kill trials: start the real game headless (or, every fourth trial, a writer of the settings
// store alone), let it save in the middle of play, SIGKILL it at a random moment, and check
// what the next launch would find: every database intact, the store opening, every record
// reading, nothing set aside as damaged, no saved progress and no queued analytics event lost. The game's
// data folder is kept from trial to trial, so progress piles up and must never go back.
//
//   kill_trials GAME SCRIPT WORK TRIALS [SEED] [MAX_MS] [LEVEL_END_PERCENT]
//
// GAME: the crowdrun binary; SCRIPT: an input script that plays on (scripts/play-script);
// WORK: an empty folder for the data folders. A game trial is killed either at a random moment
// from 50 ms to MAX_MS (default 2500) after its start, which falls among the boot's saves (the
// store opening, the first analytics events, the remote configuration cache, progress and
// coins before the first level), or, for LEVEL_END_PERCENT of the trials (default 0), at a
// random moment up to MAX_MS after the level's end was logged, among the result screen's saves
// (coins paid, progress and coins before the next level). Prints one line per failed trial and
// a summary; exit code 0 only when nothing was corrupted or lost.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "game/progression/SaveManager.h"
#include "tools/kill_trials/TrialChecks.h"

namespace {

using Clock = std::chrono::steady_clock;
using killtrials::FolderState;
using killtrials::TrialChecks;

struct Totals {
    int trials = 0;
    int gameTrials = 0;
    int storeTrials = 0;
    int corrupt = 0;
    int lost = 0;
    int endedEarly = 0;      // the game stopped before the kill (counted, and a failure if not exit 0)
    long long savesSeen = 0; // "Save Player Progress" lines read before the kills
    int levelEnds = 0;       // trials killed after their level's end
    int highestLevel = 0;
};

// The line the game writes right after its progress save committed.
constexpr const char* SAVED_LINE = "Save Player Progress";
// The line the analytics queue writes once an event is stored: "... stored event #N name".
constexpr const char* EVENT_LINE = "Analytics: stored event #";
// The analytics events logged as a level ends; the result screen's saves follow.
constexpr const char* WIN_LINE = "Gameplay_win";
constexpr const char* LOSE_LINE = "Gameplay_lose";
// A level-end trial whose level has not ended by then is killed anyway.
constexpr int LEVEL_END_TIMEOUT_MS = 180000;

bool Report(const char* kind, int trial, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        std::printf("trial %d (%s): %s\n", trial, kind, p.c_str());
    return problems.empty();
}

// One trial of the game; its failures are counted in `totals`.
void GameTrial(const std::string& game, const std::string& script, const std::string& folder, int trial,
               int killAfterMs, bool afterLevelEnd, int& previousLevel, Totals& totals) {
    int err[2];
    if (pipe(err) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const std::string seed = std::to_string(trial + 1);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(game.c_str(), game.c_str(), "--headless", "--data-dir", folder.c_str(), "--seed", seed.c_str(),
              "--frames", "10000000", "--input-script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    fcntl(err[0], F_SETFL, O_NONBLOCK);

    // Read the log until the kill is due; each progress save seen is checked against the store
    // right away, so "reported as saved" means committed and announced.
    int reportedLevel = previousLevel;
    long long reportedEvent = 0; // the newest analytics event the game said it stored
    std::string pending;
    auto killAt =
        Clock::now() + std::chrono::milliseconds(afterLevelEnd ? LEVEL_END_TIMEOUT_MS : killAfterMs);
    bool exited = false;
    int status = 0;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{err[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50))) > 0) {
            char buffer[4096];
            ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n > 0) {
                pending.append(buffer, static_cast<size_t>(n));
                size_t end;
                while ((end = pending.find('\n')) != std::string::npos) {
                    const std::string line = pending.substr(0, end);
                    if (afterLevelEnd && (line.find(WIN_LINE) != std::string::npos ||
                                          line.find(LOSE_LINE) != std::string::npos)) {
                        afterLevelEnd = false;
                        ++totals.levelEnds;
                        killAt = Clock::now() + std::chrono::milliseconds(killAfterMs);
                    }
                    if (size_t at = line.find(EVENT_LINE); at != std::string::npos)
                        reportedEvent =
                            std::max(reportedEvent, std::atoll(line.c_str() + at + std::strlen(EVENT_LINE)));
                    if (line.find(SAVED_LINE) != std::string::npos) {
                        ++totals.savesSeen;
                        if (std::optional<int> level = TrialChecks::CommittedLevel(folder))
                            reportedLevel = std::max(reportedLevel, *level);
                    }
                    pending.erase(0, end + 1);
                }
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(err[0]);

    std::vector<std::string> corrupt;
    std::vector<std::string> lost;
    if (exited) {
        ++totals.endedEarly;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            corrupt.push_back("the game ended on its own before the kill (status " + std::to_string(status) +
                              ")");
    }
    FolderState state = TrialChecks::Inspect(folder);
    corrupt.insert(corrupt.end(), state.damage.begin(), state.damage.end());
    const int stored = state.unlockedLevel.value_or(-1);
    if (stored < reportedLevel)
        lost.push_back("the saved level is " + std::to_string(stored) + ", but level " +
                       std::to_string(reportedLevel) + " had been saved");
    if (state.lastEvent.value_or(0) < reportedEvent)
        lost.push_back("the analytics queue ends at event " + std::to_string(state.lastEvent.value_or(0)) +
                       ", but event " + std::to_string(reportedEvent) + " had been stored");
    previousLevel = std::max(previousLevel, stored);
    totals.highestLevel = std::max(totals.highestLevel, stored);
    totals.corrupt += Report("game", trial, corrupt) ? 0 : 1;
    totals.lost += Report("game", trial, lost) ? 0 : 1;
}

// One trial of the store alone: a child saves the four records with a growing level as the
// game writes them, one commit per save, and reports each finished save down a pipe.
void StoreTrial(const std::string& folder, int trial, int killAfterMicros, Totals& totals) {
    const FolderState before = TrialChecks::Inspect(folder);
    const int base = before.counter.value_or(0);
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(fds[0]);
        std::string error;
        auto store = engine::SqliteSettingsStore::Open(folder, error);
        if (!store)
            _exit(3);
        for (int i = base + 1;; ++i) {
            game::SaveManager::PlayerProgress progress;
            progress.UnlockedLevel = i;
            game::SaveManager::PlayerInventory inventory;
            inventory.Coin = static_cast<float>(i) * 10.5f;
            game::SaveManager::PlayerUpgrades upgrades;
            upgrades.CurrentColor = i % 7;
            store->SetString("PlayerProgress", engine::WriteJsonText(progress));
            store->SetString("PlayerInventory", engine::WriteJsonText(inventory));
            store->SetString("PlayerUpgrades", engine::WriteJsonText(upgrades));
            store->SetString("REMOTE_CONFIG_CACHE",
                             R"({"configData":{"n":{"Key":"n","Data":")" + std::to_string(i) + "\"}}}");
            store->SetInt(TrialChecks::COUNTER_KEY, i);
            if (!store->Save())
                _exit(4);
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                _exit(5);
        }
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(killAfterMicros));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int last = base;
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    close(fds[0]);

    std::vector<std::string> corrupt;
    std::vector<std::string> lost;
    if (!WIFSIGNALED(status))
        corrupt.push_back("the writer stopped on its own (status " + std::to_string(status) + ")");
    FolderState state = TrialChecks::Inspect(folder);
    corrupt.insert(corrupt.end(), state.damage.begin(), state.damage.end());
    const int counter = state.counter.value_or(0);
    if (counter < last)
        lost.push_back("save " + std::to_string(last) + " was reported, the store holds " +
                       std::to_string(counter));
    else if (counter > last + 1)
        corrupt.push_back("the store holds save " + std::to_string(counter) +
                          ", beyond the last started one");
    if (state.unlockedLevel.value_or(counter) != counter)
        corrupt.push_back("the progress (level " + std::to_string(state.unlockedLevel.value_or(-1)) +
                          ") and the counter (" + std::to_string(counter) + ") come from different saves");
    totals.corrupt += Report("store", trial, corrupt) ? 0 : 1;
    totals.lost += Report("store", trial, lost) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: kill_trials GAME SCRIPT WORK TRIALS [SEED] [MAX_MS]\n");
        return 64;
    }
    const std::string game = argv[1];
    const std::string script = argv[2];
    const std::string work = argv[3];
    const int trials = std::atoi(argv[4]);
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)) : 1u;
    const int maxMs = argc > 6 ? std::max(50, std::atoi(argv[6])) : 2500;
    const int levelEndPercent = argc > 7 ? std::clamp(std::atoi(argv[7]), 0, 100) : 0;
    if (trials <= 0) {
        std::fprintf(stderr, "kill_trials: TRIALS must be a positive number\n");
        return 64;
    }
    engine::Log::SetEcho(false); // the trials' own reads report through their results
    const std::string gameFolder = work + "/game";
    const std::string storeFolder = work + "/store";
    std::filesystem::create_directories(gameFolder);
    std::filesystem::create_directories(storeFolder);

    std::mt19937 random(seed);
    Totals totals;
    int previousLevel = -1;
    const auto start = Clock::now();
    for (int trial = 0; trial < trials; ++trial) {
        ++totals.trials;
        if (trial % 4 == 3) {
            ++totals.storeTrials;
            StoreTrial(storeFolder, trial, std::uniform_int_distribution<int>(0, maxMs * 50)(random), totals);
        } else {
            ++totals.gameTrials;
            const bool afterLevelEnd = std::uniform_int_distribution<int>(0, 99)(random) < levelEndPercent;
            GameTrial(game, script, gameFolder, trial,
                      std::uniform_int_distribution<int>(afterLevelEnd ? 0 : 50, maxMs)(random),
                      afterLevelEnd, previousLevel, totals);
        }
        // A running count for long series, so a stopped run still tells how far it got.
        if ((trial + 1) % 100 == 0 && trial + 1 < trials) {
            std::printf("kill trials: %d done, corrupt %d, lost %d\n", trial + 1, totals.corrupt,
                        totals.lost);
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "kill trials: %d (%d of the game, %d of them after a level's end; %d of the store alone) in "
        "%.0f s; corrupt %d, lost %d; %lld progress saves seen before the kills, highest saved level %d, "
        "%d runs ended before their kill\n",
        totals.trials, totals.gameTrials, totals.levelEnds, totals.storeTrials, seconds, totals.corrupt,
        totals.lost, totals.savesSeen, totals.highestLevel, totals.endedEarly);
    return totals.corrupt == 0 && totals.lost == 0 ? 0 : 1;
}
