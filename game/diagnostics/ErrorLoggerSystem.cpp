#include "game/diagnostics/ErrorLoggerSystem.h"

#include "game/diagnostics/ErrorLogger.h"
#include "game/diagnostics/ToastMessage.h"

namespace game {

namespace {
LogType TypeOf(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Log:
        return LogType::Log;
    case engine::LogLevel::Warning:
        return LogType::Warning;
    case engine::LogLevel::Error:
        return LogType::Error;
    case engine::LogLevel::Exception:
        return LogType::Exception;
    }
    return LogType::Log;
}
} // namespace

ErrorLoggerSystem::ErrorLoggerSystem(std::filesystem::path folder, LocalClock clock)
    : _sink(std::make_shared<Sink>(DailyLogFile(std::move(folder), std::move(clock)))) {}

ErrorLoggerSystem::~ErrorLoggerSystem() {
    if (_listener != 0)
        engine::Log::RemoveListener(_listener);
}

void ErrorLoggerSystem::Apply(const LogSetting& setting, bool writeFile, bool showToast) {
    {
        std::lock_guard lock(_sink->mutex);
        _sink->setting = setting;
        _sink->writeFile = writeFile;
        _sink->showToast = showToast;
    }
    if (_listener == 0 && (writeFile || showToast)) {
        std::weak_ptr<Sink> weak = _sink;
        _listener = engine::Log::AddListener(
            [weak](engine::LogLevel level, const std::string& message, const std::string& stack) {
                if (auto sink = weak.lock())
                    Handle(*sink, level, message, stack);
            });
    }
}

void ErrorLoggerSystem::Handle(Sink& sink, engine::LogLevel level, const std::string& message,
                               const std::string& stack) {
    // The handlers' own lines come back through the log; they are not messages to keep.
    if (sink.writer.load() == std::this_thread::get_id())
        return;
    const LogType type = TypeOf(level);
    std::lock_guard lock(sink.mutex);
    if (!sink.setting.Includes(type))
        return;
    if (sink.showToast)
        sink.toasts.push_back(message);
    if (sink.writeFile)
        Write(sink, message, type, stack);
}

void ErrorLoggerSystem::Write(Sink& sink, const std::string& message, LogType type, const std::string& stack) {
    sink.writer.store(std::this_thread::get_id());
    std::string error;
    std::filesystem::path path;
    if (sink.file.Write(message, type, stack, error, &path))
        engine::Log::Info("Message logged to " + path.string());
    else
        engine::Log::Error("ErrorLogger: " + error);
    sink.writer.store(std::thread::id{});
}

void ErrorLoggerSystem::WriteEntry(const std::string& message, LogType type, const std::string& stack) {
    std::lock_guard lock(_sink->mutex);
    Write(*_sink, message, type, stack);
}

LogSetting ErrorLoggerSystem::Setting() const {
    std::lock_guard lock(_sink->mutex);
    return _sink->setting;
}

void ErrorLoggerSystem::SetTypes(std::vector<LogType> types) {
    std::lock_guard lock(_sink->mutex);
    _sink->setting.logTypesIncluded = std::move(types);
}

void ErrorLoggerSystem::OnFrameBegin(engine::Runtime&) {
    std::deque<std::string> due;
    {
        std::lock_guard lock(_sink->mutex);
        due.swap(_sink->toasts);
    }
    // A toast that cannot be shown logs an error; that line must not become another toast.
    _sink->writer.store(std::this_thread::get_id());
    for (const std::string& text : due)
        ToastMessage::ShowMessage(text, ErrorLogger::TOAST_SECONDS);
    _sink->writer.store(std::thread::id{});
}

} // namespace game
