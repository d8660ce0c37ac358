#pragma once
// One typed parameter as the analytics services take it: a name with a 64-bit integer, a
// double or a text value.

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct EventParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    bool operator==(const EventParameter&) const = default;
};

} // namespace sdk
