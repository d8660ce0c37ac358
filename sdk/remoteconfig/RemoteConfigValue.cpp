#include "sdk/remoteconfig/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace sdk {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

namespace {
// The service's number reading: an optional '+', then the whole text as one number.
template <class T>
T ParseNumber(const std::string& text, const char* rangeName, const char* typeName) {
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("[" + text + "] is out of range for " + rangeName);
    if (ec != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("[" + text + "] cannot be converted to " + typeName);
    return value;
}
} // namespace

int64_t RemoteConfigValue::LongValue() const {
    if (_source == ValueSource::Static)
        return 0;
    return ParseNumber<int64_t>(_text, "a 64-bit integer", "a long");
}

double RemoteConfigValue::DoubleValue() const {
    if (_source == ValueSource::Static)
        return 0.0;
    return ParseNumber<double>(_text, "a double", "a double");
}

bool RemoteConfigValue::BooleanValue() const {
    if (_source == ValueSource::Static)
        return false;
    const std::string text = Lower(_text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (text == yes)
            return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (text == no)
            return false;
    throw std::invalid_argument("[" + _text + "] cannot be converted to a boolean");
}

} // namespace sdk
