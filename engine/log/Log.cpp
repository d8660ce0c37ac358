/*
 * Delivers each logged line to standard error, unless muted, and to the registered listeners on
 * the calling thread. Write copies the listener list under the registry mutex but calls the
 * listeners outside it, so one may itself log or change registrations. Each entry's own mutex and
 * removed flag settle the race between a call and a removal. LogCapture is one such listener,
 * collecting lines under its own mutex.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::mutex Log::_mutex;
std::vector<std::shared_ptr<Log::Entry>> Log::_listeners;
int Log::_nextId = 1;
bool Log::_echo = true;

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Log:
        return "Log";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    case LogLevel::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::Write(LogLevel level, std::string_view message, std::string_view stack) {
    std::vector<std::shared_ptr<Entry>> listeners;
    bool echo;
    {
        std::lock_guard lock(_mutex);
        // The copied shared pointers keep each entry alive through the loop below, even if it is
        // erased from the registry meanwhile.
        listeners = _listeners;
        echo = _echo;
    }
    if (echo) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
        if (!stack.empty())
            std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
    }
    std::string msg(message), st(stack);
    for (auto& e : listeners) {
        std::lock_guard call(e->callMutex);
        // Skips a listener removed after the copy was taken, even one removed by an earlier
        // listener of this same line.
        if (!e->removed)
            e->fn(level, msg, st);
    }
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(_mutex);
    int id = _nextId++;
    auto entry = std::make_shared<Entry>();
    entry->id = id;
    entry->fn = std::move(listener);
    _listeners.push_back(std::move(entry));
    return id;
}

void Log::RemoveListener(int id) {
    std::shared_ptr<Entry> entry;
    {
        // Released before waiting on callMutex: a listener in flight may need this lock to log,
        // and holding both here would deadlock.
        std::lock_guard lock(_mutex);
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
        if (it == _listeners.end())
            return;
        entry = *it;
        _listeners.erase(it);
    }
    // A line logged on another thread may have copied the entry already: wait out its call.
    std::lock_guard call(entry->callMutex);
    entry->removed = true;
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

LogCapture::LogCapture() {
    _id = Log::AddListener([this](LogLevel level, const std::string& message, const std::string&) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, message});
    });
}

LogCapture::~LogCapture() {
    // Runs before the members are destroyed, which the listener still reaches through its captured
    // pointer.
    Log::RemoveListener(_id);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (auto& l : _lines)
        n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (auto& l : _lines)
        if (l.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace engine
