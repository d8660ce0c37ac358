#pragma once
// One cached remote configuration value: its key and its text as the service returned it,
// with the conversions the cache reads it by.

#include <cstdint>
#include <string>

namespace game {

/// Conversions are strict: LongValue takes an optional sign and digits only, DoubleValue the
/// invariant form (point, optional exponent), BooleanValue exactly "true" or "false". A text
/// that does not convert throws std::invalid_argument (std::out_of_range when too large).
struct CacheConfigValue {
    std::string Key;
    std::string Data;

    const std::string& StringValue() const { return Data; }
    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Data", Data);
    }
    bool operator==(const CacheConfigValue&) const = default;
};

} // namespace game
