#pragma once
// One typed parameter of an analytics event: a name with an integer, float or text value.

#include <cstdint>
#include <string>
#include <variant>

namespace game {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    static AnalyticsParameter Int(std::string name, int64_t v) { return {std::move(name), v}; }
    static AnalyticsParameter Float(std::string name, double v) { return {std::move(name), v}; }
    static AnalyticsParameter Text(std::string name, std::string v) {
        return {std::move(name), std::move(v)};
    }
    bool operator==(const AnalyticsParameter&) const = default;
};

} // namespace game
