#include "engine/json/JsonCodec.h"

#include <charconv>
#include <system_error>

namespace engine {

void WriteJsonFloat(float value, Json& out) {
    if (!std::isfinite(value)) {
        out = nullptr;
        return;
    }
    // The shortest decimal of the float, read back as the double nearest to it: that double's
    // own shortest form is the same decimal, so the writer prints "0.1" and not the float's
    // exact binary value widened to double.
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), value);
    double widened = 0.0;
    auto parsed = std::from_chars(text, written.ptr, widened);
    if (written.ec != std::errc() || parsed.ec != std::errc()) {
        out = static_cast<double>(value);
        return;
    }
    out = widened;
}

bool ReadJsonFloat(const Json& in, float& value) {
    if (!in.is_number())
        return false;
    double d = in.get<double>();
    if (std::isnan(d))
        return false;
    // Doubles below 2^128 - 2^103 (the float maximum plus half its last step) round to a finite
    // float; anything larger would become infinity, so it does not fit.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::abs(d) >= limit)
        return false;
    value = static_cast<float>(d);
    return true;
}

} // namespace engine
