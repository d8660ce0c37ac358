#pragma once
// What the game needs of the crash-reporting service: custom keys, log lines and non-fatal
// reports, all attached to the next crash report.

#include <string>

namespace sdk {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void Log(const std::string& message) = 0;
    /// A non-fatal report: the exception's kind and its message.
    virtual void RecordException(const std::string& kind, const std::string& message) = 0;
};

} // namespace sdk
