// Any bytes as a remote configuration template (the configuration server's answer, which may
// come from a URL): the parser accepts it or names the problem, never crashes or hangs; an
// accepted template evaluates, and every value it hands out converts or refuses the way the
// service's getters do.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "sdk/remoteconfig/RemoteConfigTemplate.h"
#include "sdk/remoteconfig/RemoteConfigValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<sdk::RemoteConfigTemplate> parsed = sdk::RemoteConfigTemplate::Parse(text, error);
    if (!parsed) {
        if (error.empty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    for (const char* platform : {"linux", "android"}) {
        sdk::ConditionContext context;
        context.platform = platform;
        context.appVersion = "1.0";
        for (const auto& [key, value] : parsed->Evaluate(context)) {
            sdk::RemoteConfigValue v(value, sdk::ValueSource::Remote);
            try {
                (void)v.LongValue();
            } catch (const std::exception&) {
            }
            try {
                (void)v.DoubleValue();
            } catch (const std::exception&) {
            }
            try {
                (void)v.BooleanValue();
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}
