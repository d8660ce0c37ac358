#include "engine/json/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Appends a text as a quoted JSON string through nlohmann's escaper (quotes, backslashes and
// control characters escaped, UTF-8 kept). Invalid UTF-8 is replaced and noted.
void AppendString(std::string& out, const std::string& text, bool& replaced) {
    Json holder = text;
    try {
        out += holder.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error&) {
        replaced = true;
        out += holder.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// nlohmann's own number printer is round-trip exact but not always shortest (about one float
// in 150 comes out with 17 digits); std::to_chars is shortest, which keeps 0.1f as 0.1.
void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[40];
    auto written = std::to_chars(text, text + sizeof(text), value);
    std::string_view digits(text, static_cast<size_t>(written.ptr - text));
    out += digits;
    // "1" and "-0" would read back as integers (and lose the sign of zero): keep them floats.
    if (digits.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

void AppendValue(std::string& out, const Json& value, bool& replaced) {
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            AppendString(out, it.key(), replaced);
            out += ':';
            AppendValue(out, it.value(), replaced);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendValue(out, value[i], replaced);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        AppendString(out, value.get_ref<const std::string&>(), replaced);
        return;
    case Json::value_t::number_float:
        AppendDouble(out, value.get<double>());
        return;
    default:
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}

} // namespace

std::string DumpJsonCompact(const Json& value) {
    std::string out;
    bool replaced = false;
    AppendValue(out, value, replaced);
    if (replaced)
        Log::Warning("JSON write: a text held invalid UTF-8; the bad bytes were replaced by U+FFFD");
    return out;
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        out = Json();
        return false;
    }
}

void LogJsonReadFailure(std::string_view what, std::string_view reason) {
    std::string line = "JSON read of ";
    line += what;
    line += " failed: ";
    // A parser's message quotes the token it stopped at, which can be a whole unterminated
    // text: keep the line readable.
    constexpr size_t MAX_REASON = 300;
    if (reason.size() > MAX_REASON) {
        line += reason.substr(0, MAX_REASON);
        line += "...";
    } else {
        line += reason;
    }
    line += "; using the defaults";
    Log::Error(line);
}

namespace {
std::string JoinIgnored(const JsonReadReport& report) {
    std::string list;
    const auto& ignored = report.Ignored();
    for (size_t i = 0; i < ignored.size(); ++i) {
        if (i > 0)
            list += ", ";
        list += ignored[i];
    }
    return list;
}
} // namespace

void LogJsonReadIgnored(std::string_view what, const JsonReadReport& report) {
    std::string line = "JSON read of ";
    line += what;
    line += ": kept the defaults of members whose stored value did not fit: ";
    Log::Warning(line + JoinIgnored(report));
}

std::string JsonReadIgnoredText(const JsonReadReport& report) {
    return "members of the wrong kind or out of range: " + JoinIgnored(report);
}

} // namespace engine
