/*
 * Turns a value's stored text into a number or a boolean on each call and keeps no converted copy.
 * A Static value returns zero or false before its text is looked at, so it never throws, unlike
 * the other two sources.
 */
#include "sdk/remoteconfig/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "sdk/remoteconfig/ConfigNumber.h"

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
    return ParseConfigNumber<int64_t>(_text, "a 64-bit integer", "a long");
}

double RemoteConfigValue::DoubleValue() const {
    if (_source == ValueSource::Static)
        return 0.0;
    return ParseConfigNumber<double>(_text, "a double", "a double");
}

bool RemoteConfigValue::BooleanValue() const {
    if (_source == ValueSource::Static)
        return false;
    // Matching is exact after lowering: "TRUE" passes as "true", but " true" with a leading space
    // is in neither list and throws.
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
