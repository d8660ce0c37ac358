#pragma once
// The error logger's per-runtime part: its log-message handlers, the day's file and the
// toasts waiting for the main thread.

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/EngineSystem.h"
#include "engine/log/Log.h"
#include "game/diagnostics/DailyLogFile.h"
#include "game/diagnostics/LogSetting.h"

namespace game {

/// Added by ErrorLogger::Initialize. The log's listeners run on whichever thread logs, so the
/// file is written under a lock and toasts are queued for OnFrameBegin, on the main thread.
/// Lines logged by the handlers themselves (the confirmation, a write failure) are not fed
/// back into them. Unregisters its handlers when destroyed with the runtime.
class ErrorLoggerSystem : public engine::EngineSystem {
public:
    ErrorLoggerSystem(std::filesystem::path folder, LocalClock clock);
    ~ErrorLoggerSystem() override;

    /// Replaces the setting and registers the handlers its flags allow now.
    void Apply(const LogSetting& setting, bool writeFile, bool showToast);
    void WriteEntry(const std::string& message, LogType type, const std::string& stack);
    LogSetting Setting() const;
    void SetTypes(std::vector<LogType> types);

    void OnFrameBegin(engine::Runtime& runtime) override;

private:
    struct Sink {
        std::mutex mutex;
        LogSetting setting;
        DailyLogFile file;
        bool writeFile = false;
        bool showToast = false;
        std::deque<std::string> toasts;
        std::atomic<std::thread::id> writer{};
        explicit Sink(DailyLogFile f) : file(std::move(f)) {}
    };
    static void Handle(Sink& sink, engine::LogLevel level, const std::string& message, const std::string& stack);
    static void Write(Sink& sink, const std::string& message, LogType type, const std::string& stack);

    std::shared_ptr<Sink> _sink;
    int _listener = 0;
};

} // namespace game
