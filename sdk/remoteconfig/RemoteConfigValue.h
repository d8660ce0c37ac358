#pragma once
// One remote configuration value as the service hands it out: its text, where it came from,
// and the service's own conversions.

#include <cstdint>
#include <string>

namespace sdk {

/// Where a value came from: the service's empty value for a key nobody knows, an in-app
/// default, or the fetched configuration.
enum class ValueSource { Static, Default, Remote };

/// The conversions follow the service: numbers in the invariant form (point, optional
/// exponent), booleans from "1", "true", "t", "yes", "y", "on" and their opposites in any case.
/// A text that does not convert throws std::invalid_argument (std::out_of_range when too
/// large). A static value reads as "", 0, 0.0 and false.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, ValueSource source) : _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    ValueSource Source() const { return _source; }

private:
    std::string _text;
    ValueSource _source = ValueSource::Static;
};

} // namespace sdk
