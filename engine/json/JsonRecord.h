#pragma once
// Reading and writing whole records as compact JSON texts (the saved progress, level objects,
// cached configuration), tolerant of texts written by earlier versions of the game.

#include <exception>
#include <string>
#include <string_view>

#include "engine/json/JsonCodec.h"

namespace engine {

/// Compact text (no spaces) of a JSON value, UTF-8 kept as is, numbers in their shortest
/// round-trip form (a float-valued number always shows a "." or an exponent). Invalid UTF-8 in a text is
/// replaced by U+FFFD with one warning, so a bad string never stops a save.
std::string DumpJsonCompact(const Json& value);

/// Parses `text`; on failure fills `error` with where and why and returns false. Never throws.
bool ParseJsonText(std::string_view text, Json& out, std::string& error);

/// The one error line of a failed read: "JSON read of <what> failed: <reason>".
void LogJsonReadFailure(std::string_view what, std::string_view reason);
/// The one warning line naming the members a read skipped because they did not fit.
void LogJsonReadIgnored(std::string_view what, const JsonReadReport& report);
/// "members of the wrong kind or out of range: a, b" for the members a read skipped.
std::string JsonReadIgnoredText(const JsonReadReport& report);

/// How a read treats a member whose stored value does not fit its field.
enum class JsonReadMode {
    Tolerant, ///< the member keeps its default and one warning names it; the read succeeds
    Strict,   ///< the whole read fails, as for malformed text (stored data that must not be lost)
};

/// The record as a JSON value (members in declaration order).
template <class T>
Json WriteJson(const T& record) {
    Json out;
    JsonCodec<T>::Write(record, out);
    return out;
}

/// The record as compact JSON text: members in declaration order, floats in their shortest
/// single-precision form. The same values always give the same text.
template <class T>
std::string WriteJsonText(const T& record) {
    return DumpJsonCompact(WriteJson(record));
}

/// Resets `record` to its defaults (T{}) and overwrites each member that `value` names:
/// missing members keep their defaults, unknown members are ignored, members of the wrong kind
/// or out of range keep their defaults (one warning names them; in Strict mode they make the
/// read fail instead). If `value` as a whole does not fit (a record read from an array, say)
/// the record stays at its defaults, one error naming `what` is logged and the result is
/// false. Never throws.
template <class T>
bool ReadJson(const Json& value, T& record, std::string_view what = "record",
              JsonReadMode mode = JsonReadMode::Tolerant) {
    record = T{};
    try {
        JsonReadReport report;
        if (!JsonCodec<T>::Read(value, record, report)) {
            record = T{};
            LogJsonReadFailure(what, std::string("the value is a JSON ") + value.type_name() +
                                         ", which does not fit");
            return false;
        }
        if (!report.Ignored().empty()) {
            if (mode == JsonReadMode::Strict) {
                record = T{};
                LogJsonReadFailure(what, JsonReadIgnoredText(report));
                return false;
            }
            LogJsonReadIgnored(what, report);
        }
        return true;
    } catch (const std::exception& e) {
        record = T{};
        LogJsonReadFailure(what, e.what());
        return false;
    }
}

/// The same for callers holding a plain nlohmann::json (its objects are sorted by key, so it
/// only matters for reading: member order never affects a read).
template <class T>
bool ReadJson(const nlohmann::json& value, T& record, std::string_view what = "record",
              JsonReadMode mode = JsonReadMode::Tolerant) {
    Json ordered;
    try {
        ordered = Json(value);
    } catch (const std::exception& e) {
        record = T{};
        LogJsonReadFailure(what, e.what());
        return false;
    }
    return ReadJson(ordered, record, what, mode);
}

/// Parses `text` and reads it as ReadJson does. Malformed text leaves `record` at its defaults,
/// logs one error naming `what` and the parse failure, and returns false.
template <class T>
bool ReadJsonText(std::string_view text, T& record, std::string_view what = "record",
                  JsonReadMode mode = JsonReadMode::Tolerant) {
    Json parsed;
    std::string error;
    if (!ParseJsonText(text, parsed, error)) {
        record = T{};
        LogJsonReadFailure(what, error);
        return false;
    }
    return ReadJson(parsed, record, what, mode);
}

} // namespace engine
