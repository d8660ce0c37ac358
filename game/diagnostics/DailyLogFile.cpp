/*
 * Appends log entries to one text file per day, with a size cap and removal of old files. Write
 * reads the clock once, and the file name, the entry's stamp and the pruning all use that moment.
 * The file is opened anew for each entry, so no handle is held between writes. Two remembered file
 * names limit pruning and the cap notice to once per day's file.
 */
#include "game/diagnostics/DailyLogFile.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <system_error>

#include "game/diagnostics/LogRedaction.h"

namespace game {

namespace {
// Turns a date into a day count, so that ages come out right across month ends: 1 March minus 28
// February is 1 in a common year.
std::chrono::sys_days DayOf(int year, int month, int day) {
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                                 std::chrono::day(static_cast<unsigned>(day)));
}
} // namespace

// An empty clock falls back to the system's local time.
DailyLogFile::DailyLogFile(std::filesystem::path folder, LocalClock clock, std::uintmax_t maxBytesPerDay)
    : _folder(std::move(folder)), _clock(clock ? std::move(clock) : LocalClock(LocalDateTime::Now)),
      _maxBytes(maxBytesPerDay) {}

// Zero padding gives 7 March 2024 the name log_20240307.txt, the fixed-width form that Prune
// matches.
std::string DailyLogFile::FileName(const LocalDateTime& day) {
    char name[32];
    std::snprintf(name, sizeof name, "log_%04d%02d%02d.txt", day.year, day.month, day.day);
    return name;
}

std::string DailyLogFile::FormatEntry(const LocalDateTime& at, const std::string& message, LogType type,
                                      const std::string& stack) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02dZ", at.year, at.month, at.day, at.hour,
                  at.minute, at.second);
    return std::string(stamp) + ": " + message + "\nLog type: " + LogTypeName(type) + ".\nStack trace:\n" + stack +
           "\n\n";
}

// Fills `error` only when it returns false; `writtenPath` is set before anything is tried, so it
// is valid on failure too.
bool DailyLogFile::Write(const std::string& message, LogType type, const std::string& stack, std::string& error,
                         std::filesystem::path* writtenPath) {
    const LocalDateTime now = _clock();
    const std::string name = FileName(now);
    const std::filesystem::path path = _folder / name;
    if (writtenPath != nullptr)
        *writtenPath = path;
    if (name != _prunedFor) {
        _prunedFor = name;
        Prune(now);
    }
    // Redaction comes before the size check, so the cap counts the text that would really be
    // written.
    std::string entry = FormatEntry(now, RedactSecrets(message), type, RedactSecrets(stack));
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A file that does not exist yet counts as empty.
    if (ec)
        size = 0;
    // With a cap of 1000 bytes, a 990-byte file and a 20-byte entry, the entry is replaced by the
    // notice. Later entries that do not fit are dropped, yet still report success.
    if (size + entry.size() > _maxBytes) {
        if (_cappedFile == name)
            return true;
        _cappedFile = name;
        entry = CAP_REACHED_LINE;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        error = "cannot open " + path.string() + " for appending";
        return false;
    }
    out << entry;
    // Flushing pushes buffered text out now, so a write failure shows in the check below.
    out.flush();
    if (!out) {
        error = "cannot write to " + path.string();
        return false;
    }
    return true;
}

void DailyLogFile::Prune(const LocalDateTime& today) const {
    static const std::regex logName(R"re(log_(\d{4})(\d{2})(\d{2})\.txt)re");
    const auto todayDays = DayOf(today.year, today.month, today.day);
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(_folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::smatch m;
        const std::string file = it->path().filename().string();
        // The whole name must match, so folders and unrelated files are left alone.
        if (!it->is_regular_file(ec) || !std::regex_match(file, m, logName))
            continue;
        const auto fileDays = DayOf(std::stoi(m[1].str()), std::stoi(m[2].str()), std::stoi(m[3].str()));
        // A file exactly KEEP_DAYS old goes; one a day younger stays. A failed removal is ignored
        // and does not stop the scan.
        if ((todayDays - fileDays).count() >= KEEP_DAYS) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

} // namespace game
