#pragma once
// Reading a configuration value's text as a number the way the remote-config service does.

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace sdk {

/// An optional '+', then the whole text as one number of type T. Throws std::out_of_range
/// ("[text] is out of range for <rangeName>") or std::invalid_argument ("[text] cannot be
/// converted to <typeName>"), as the service's own getters do.
template <class T>
T ParseConfigNumber(const std::string& text, const char* rangeName, const char* typeName) {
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

} // namespace sdk
