#pragma once
// How one C++ value is written to and read back from a JSON value: numbers, flags, texts,
// enumerations, plain records, lists, text-keyed maps and GLM vectors, plus the hook for more.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/json/JsonReadReport.h"

namespace engine {

/// The JSON value type of the engine. Objects keep their members in insertion order, which is
/// what makes a written record list its members in declaration order.
using Json = nlohmann::ordered_json;

/// Codec of one C++ type. Each specialisation has
///   static void Write(const T& value, Json& out);
///   static bool Read(const Json& in, T& value, JsonReadReport& report);
/// Read returns false, leaving `value` untouched, when `in` is of the wrong kind or out of
/// range for T. A type without a codec does not compile; add a specialisation (or give a record
/// a Visit member) to support it.
template <class T>
struct JsonCodec;

/// Visitor used only to detect which types are records.
struct JsonMemberProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

/// A record lists its members once, in declaration order, for both writing and reading:
///     template <class V> void Visit(V& v) { v("level", level); v("coins", coins); }
/// Types that cannot get a member (library types) may instead provide a free function
/// `template <class V> void VisitRecord(V& v, T& record)` found by argument-dependent lookup.
template <class T>
concept JsonMemberVisitable = requires(T& record, JsonMemberProbe& probe) {
    record.Visit(probe);
};
template <class T>
concept JsonFreeVisitable = requires(T& record, JsonMemberProbe& probe) {
    VisitRecord(probe, record);
};
template <class T>
concept JsonRecordType = JsonMemberVisitable<T> || JsonFreeVisitable<T>;

template <class V, JsonRecordType T>
void VisitJsonMembers(V& visitor, T& record) {
    if constexpr (JsonMemberVisitable<T>)
        record.Visit(visitor);
    else
        VisitRecord(visitor, record);
}

/// GLM vectors and quaternions are records with members "x", "y", "z", "w".
template <class V>
void VisitRecord(V& v, glm::vec2& value) {
    v("x", value.x);
    v("y", value.y);
}
template <class V>
void VisitRecord(V& v, glm::vec3& value) {
    v("x", value.x);
    v("y", value.y);
    v("z", value.z);
}
template <class V>
void VisitRecord(V& v, glm::vec4& value) {
    v("x", value.x);
    v("y", value.y);
    v("z", value.z);
    v("w", value.w);
}
template <class V>
void VisitRecord(V& v, glm::quat& value) {
    v("x", value.x);
    v("y", value.y);
    v("z", value.z);
    v("w", value.w);
}

/// Writes a float as the shortest decimal that reads back to the same single-precision value
/// (0.1f is 0.1, not 0.10000000149011612). Infinity and NaN have no JSON form and become null.
void WriteJsonFloat(float value, Json& out);
/// Reads any JSON number into a float. Values beyond the float range fail (keep the default);
/// values that round to the largest float are accepted.
bool ReadJsonFloat(const Json& in, float& value);

/// Reads a JSON integer, or a JSON number with no fractional part (3.0), into T. Values out of
/// T's range fail, so the member keeps its default rather than wrapping or clamping.
template <class T>
bool ReadJsonInteger(const Json& in, T& value) {
    if (in.is_number_unsigned()) {
        auto u = in.get<std::uint64_t>();
        if (!std::in_range<T>(u))
            return false;
        value = static_cast<T>(u);
        return true;
    }
    if (in.is_number_integer()) {
        auto s = in.get<std::int64_t>();
        if (!std::in_range<T>(s))
            return false;
        value = static_cast<T>(s);
        return true;
    }
    if (in.is_number_float()) {
        double d = in.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            return false;
        // T's range as doubles: [-2^digits, 2^digits) for signed, [0, 2^digits) for unsigned;
        // both bounds are exact powers of two.
        const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lo = std::is_signed_v<T> ? -hi : 0.0;
        if (d < lo || d >= hi)
            return false;
        value = static_cast<T>(d);
        return true;
    }
    return false;
}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonCodec<T> {
    static void Write(const T& value, Json& out) {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<std::int64_t>(value);
        else
            out = static_cast<std::uint64_t>(value);
    }
    static bool Read(const Json& in, T& value, JsonReadReport&) { return ReadJsonInteger(in, value); }
};

template <>
struct JsonCodec<bool> {
    static void Write(const bool& value, Json& out) { out = value; }
    static bool Read(const Json& in, bool& value, JsonReadReport&) {
        if (!in.is_boolean())
            return false;
        value = in.get<bool>();
        return true;
    }
};

template <>
struct JsonCodec<float> {
    static void Write(const float& value, Json& out) { WriteJsonFloat(value, out); }
    static bool Read(const Json& in, float& value, JsonReadReport&) { return ReadJsonFloat(in, value); }
};

template <>
struct JsonCodec<double> {
    /// Shortest text that reads back to the same double; infinity and NaN become null.
    static void Write(const double& value, Json& out) { out = value; }
    static bool Read(const Json& in, double& value, JsonReadReport&) {
        if (!in.is_number())
            return false;
        value = in.get<double>();
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    /// UTF-8 texts are kept byte for byte (no \u escapes).
    static void Write(const std::string& value, Json& out) { out = value; }
    static bool Read(const Json& in, std::string& value, JsonReadReport&) {
        if (!in.is_string())
            return false;
        value = in.get_ref<const std::string&>();
        return true;
    }
};

/// Enumerations are written as their integer values.
template <class T>
requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(const T& value, Json& out) {
        JsonCodec<Underlying>::Write(static_cast<Underlying>(value), out);
    }
    static bool Read(const Json& in, T& value, JsonReadReport&) {
        Underlying raw{};
        if (!ReadJsonInteger(in, raw))
            return false;
        value = static_cast<T>(raw);
        return true;
    }
};

/// Writes each visited member in turn into a JSON object.
class JsonRecordWriter {
public:
    explicit JsonRecordWriter(Json& out) : _out(out) {}
    template <class T>
    void operator()(std::string_view name, const T& value) {
        Json& slot = _out[std::string(name)];
        JsonCodec<std::remove_cvref_t<T>>::Write(value, slot);
    }

private:
    Json& _out;
};

/// Overwrites each visited member that the JSON object names and whose value fits; a member the
/// object lacks, or whose value is of the wrong kind, keeps what it held.
class JsonRecordReader {
public:
    JsonRecordReader(const Json& in, JsonReadReport& report) : _in(in), _report(report) {}
    template <class T>
    void operator()(std::string_view name, T& value) {
        auto it = _in.find(std::string(name));
        if (it == _in.end())
            return;
        _report.EnterMember(name);
        if (!JsonCodec<T>::Read(*it, value, _report))
            _report.MarkIgnored();
        _report.Leave();
    }

private:
    const Json& _in;
    JsonReadReport& _report;
};

/// Records are JSON objects whose members are the visited members in visiting order. Reading an
/// object onto a record overlays it: the record's current values stay where the text is silent.
template <JsonRecordType T>
struct JsonCodec<T> {
    static void Write(const T& value, Json& out) {
        out = Json::object();
        JsonRecordWriter writer(out);
        // Visit takes the record by non-const reference so one function serves both ways; the
        // writer only reads the members.
        VisitJsonMembers(writer, const_cast<T&>(value));
    }
    static bool Read(const Json& in, T& value, JsonReadReport& report) {
        if (!in.is_object())
            return false;
        JsonRecordReader reader(in, report);
        VisitJsonMembers(reader, value);
        return true;
    }
};

/// Lists are JSON arrays. Each element starts from a default T; if any element does not fit,
/// the whole list keeps what it held, so a list is never half replaced.
template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    static void Write(const std::vector<T, A>& value, Json& out) {
        out = Json::array();
        for (const auto& element : value) {
            Json item;
            JsonCodec<T>::Write(element, item);
            out.push_back(std::move(item));
        }
    }
    static bool Read(const Json& in, std::vector<T, A>& value, JsonReadReport& report) {
        if (!in.is_array())
            return false;
        std::vector<T, A> result;
        result.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            T element{};
            report.EnterIndex(i);
            bool ok = JsonCodec<T>::Read(in[i], element, report);
            report.Leave();
            if (!ok)
                return false;
            result.push_back(std::move(element));
        }
        value = std::move(result);
        return true;
    }
};

/// Text-keyed maps are JSON objects, written in key order (std::map's), so the text is the same
/// every time. As with lists, one value that does not fit keeps the whole map as it was.
template <class T, class C, class A>
struct JsonCodec<std::map<std::string, T, C, A>> {
    using Map = std::map<std::string, T, C, A>;
    static void Write(const Map& value, Json& out) {
        out = Json::object();
        for (const auto& [key, element] : value)
            JsonCodec<T>::Write(element, out[key]);
    }
    static bool Read(const Json& in, Map& value, JsonReadReport& report) {
        if (!in.is_object())
            return false;
        Map result;
        for (auto it = in.begin(); it != in.end(); ++it) {
            T element{};
            report.EnterMember(it.key());
            bool ok = JsonCodec<T>::Read(it.value(), element, report);
            report.Leave();
            if (!ok)
                return false;
            result.insert_or_assign(it.key(), std::move(element));
        }
        value = std::move(result);
        return true;
    }
};

} // namespace engine
