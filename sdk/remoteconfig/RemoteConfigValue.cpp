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

int64_t RemoteConfigValue::LongValue() const {
    if (_source == ValueSource::Static)
        return 0;
    int64_t value = 0;
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("[" + _text + "] is out of range for a 64-bit integer");
    if (ec != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("[" + _text + "] cannot be converted to a long");
    return value;
}

double RemoteConfigValue::DoubleValue() const {
    if (_source == ValueSource::Static)
        return 0.0;
    double value = 0.0;
    const char* begin = _text.data();
    const char* end = begin + _text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("[" + _text + "] is out of range for a double");
    if (ec != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("[" + _text + "] cannot be converted to a double");
    return value;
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
