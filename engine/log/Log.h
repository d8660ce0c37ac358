#pragma once
// The debug log: four levels, a listener event for diagnostics, safe from any thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

/// Returns "Log", "Warning", "Error" or "Exception".
const char* LogLevelName(LogLevel level);

/// Process-wide debug log. Every line goes to the registered listeners (the log-message event
/// the error logger listens to) and, unless muted, to standard error. Listeners are called on
/// the thread that logged, outside the registry's lock. Once RemoveListener returns, the
/// listener is never called again, also not by a line another thread was logging meanwhile
/// (it waits for such a call to finish), so an owner may die right after removing it.
class Log {
public:
    using Listener =
        std::function<void(LogLevel level, const std::string& message, const std::string& stack)>;

    static void Write(LogLevel level, std::string_view message, std::string_view stack = {});
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message, std::string_view stack = {}) {
        Write(LogLevel::Exception, message, stack);
    }

    /// Registers a listener; returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Stops echoing to standard error (listeners still run); used by quiet test runs.
    static void SetEcho(bool echo);

private:
    // One registration. A call holds `callMutex` and checks `removed`, so removal waits for a
    // call in flight and no later call gets through. Recursive: a listener may log or remove
    // itself from inside its own call.
    struct Entry {
        int id;
        Listener fn;
        std::recursive_mutex callMutex;
        bool removed = false;
    };
    static std::mutex _mutex;
    static std::vector<std::shared_ptr<Entry>> _listeners;
    static int _nextId;
    static bool _echo;
};

/// Test and tool helper: records every line logged while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    int _id;
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

} // namespace engine
