#include "game/services/CacheConfigValue.h"

#include <stdexcept>

#include "sdk/remoteconfig/ConfigNumber.h"

namespace game {

// Cached values read their numbers as the service reads its own.
int64_t CacheConfigValue::LongValue() const {
    return sdk::ParseConfigNumber<int64_t>(Data, "a 64-bit integer", "a 64-bit integer");
}

double CacheConfigValue::DoubleValue() const { return sdk::ParseConfigNumber<double>(Data, "a number", "a number"); }

bool CacheConfigValue::BooleanValue() const {
    if (Data == "true")
        return true;
    if (Data == "false")
        return false;
    throw std::invalid_argument("ConfigValue '" + Data + "' is not a boolean value");
}

} // namespace game
