#pragma once
// The diagnostic log on disk: one text file per local day in the data folder, stamped entries,
// a size cap per day and a week of history.

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/diagnostics/LocalDateTime.h"
#include "game/diagnostics/LogSetting.h"

namespace game {

/// Writes entries to "<folder>/log_yyyyMMdd.txt" of the local day each entry is written on,
/// so a message just after midnight opens the next day's file. The file is opened and closed
/// for every entry. A day's file stops growing at MAX_BYTES_PER_DAY (one line says so, once),
/// and files of days KEEP_DAYS or more before today are deleted when a new day's file is
/// first written. Entries pass through RedactSecrets. Not thread-safe: the logger serialises.
class DailyLogFile {
public:
    static constexpr std::uintmax_t MAX_BYTES_PER_DAY = 1024 * 1024;
    static constexpr int KEEP_DAYS = 7;
    /// The line that closes a day's file once its cap is reached.
    static constexpr const char* CAP_REACHED_LINE = "Log file size limit reached; later messages of this day are dropped.\n";

    DailyLogFile(std::filesystem::path folder, LocalClock clock = LocalDateTime::Now,
                 std::uintmax_t maxBytesPerDay = MAX_BYTES_PER_DAY);

    /// "log_20240131.txt".
    static std::string FileName(const LocalDateTime& day);
    /// "2024-01-31 13:05:09Z: message\nLog type: Error.\nStack trace:\nstack\n" followed by a
    /// line break.
    static std::string FormatEntry(const LocalDateTime& at, const std::string& message, LogType type,
                                   const std::string& stack);

    /// Appends one entry for now. Returns false with `error` set when the file cannot be
    /// written; true (and nothing written) when the day's cap is reached. `writtenPath` gets
    /// the file's path.
    bool Write(const std::string& message, LogType type, const std::string& stack, std::string& error,
               std::filesystem::path* writtenPath = nullptr);
    /// Deletes the log files of days KEEP_DAYS or more before `today`; other files are kept.
    void Prune(const LocalDateTime& today) const;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    LocalClock _clock;
    std::uintmax_t _maxBytes;
    std::string _prunedFor;  // file name of the day last pruned for
    std::string _cappedFile; // file name whose cap line was written
};

} // namespace game
