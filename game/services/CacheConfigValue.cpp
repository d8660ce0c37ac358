#include "game/services/CacheConfigValue.h"

#include <charconv>
#include <stdexcept>

namespace game {

namespace {
template <class T>
T Parse(const std::string& text, const char* kind) {
    T value{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("ConfigValue '" + text + "' is out of range for " + kind);
    if (ec != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("ConfigValue '" + text + "' is not " + kind);
    return value;
}
} // namespace

int64_t CacheConfigValue::LongValue() const { return Parse<int64_t>(Data, "a 64-bit integer"); }

double CacheConfigValue::DoubleValue() const { return Parse<double>(Data, "a number"); }

bool CacheConfigValue::BooleanValue() const {
    if (Data == "true")
        return true;
    if (Data == "false")
        return false;
    throw std::invalid_argument("ConfigValue '" + Data + "' is not a boolean value");
}

} // namespace game
