// Any bytes as the stored remote configuration cache ("REMOTE_CONFIG_CACHE"): the cache reads
// it as its record or refuses it, never crashes; a record it reads writes back as the same
// text, and its values convert or refuse as the cache's getters do.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "game/services/CacheRemoteConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::optional<game::CacheRemoteConfigData> cache = game::CacheRemoteConfigData::FromJson(text)) {
        const std::string written = game::CacheRemoteConfigData::ToJson(*cache);
        std::optional<game::CacheRemoteConfigData> again = game::CacheRemoteConfigData::FromJson(written);
        if (!again || again->configData != cache->configData)
            __builtin_trap(); // a save and a load changed the cache
        for (const auto& [key, value] : cache->configData) {
            try {
                (void)value.LongValue();
            } catch (const std::exception&) {
            }
            try {
                (void)value.DoubleValue();
            } catch (const std::exception&) {
            }
            try {
                (void)value.BooleanValue();
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}
