#pragma once
// What a kill trial checks in a data folder after the kill: every database file intact, the
// settings store opening as the game opens it, every saved record readable, nothing the game
// itself set aside as damaged, and the saved progress.

#include <optional>
#include <string>
#include <vector>

namespace killtrials {

/// The outcome of one look at a data folder.
struct FolderState {
    std::vector<std::string> damage;    ///< one sentence per problem found; empty when all is well
    std::optional<int> unlockedLevel;   ///< the saved progress's level, when there is one
    std::optional<int> counter;         ///< the store-alone writer's counter, when there is one
    std::optional<long long> lastEvent; ///< the newest event of the analytics queue, when there is one
};

class TrialChecks {
public:
    /// The analytics queue's file in the data folder.
    static constexpr const char* ANALYTICS_FILE = "analytics_queue.db";
    /// The settings store's key the store-alone writer counts its finished saves under.
    static constexpr const char* COUNTER_KEY = "KillTrialCounter";

    /// Checks `folder` as the next launch would find it. Opens the store for reading only
    /// (and the game's own way, which writes nothing when nothing is pending).
    static FolderState Inspect(const std::string& folder);

    /// The committed level of the saved progress, read from another process while the game
    /// runs (the write-ahead log lets a reader see the last commit); nothing when unreadable.
    static std::optional<int> CommittedLevel(const std::string& folder);
};

} // namespace killtrials
