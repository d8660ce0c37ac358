/*
 * Fixes the running platform at compile time from the compiler's predefined macros, and converts
 * platforms to and from their display names. Parsing keeps no table of its own: it compares the
 * text with what PlatformName returns for each entry of ALL, so the two directions agree.
 */
#include "engine/device/Platform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {
// A platform missing from this list would still have a name, but ParsePlatformName could not find
// it.
constexpr RuntimePlatform ALL[] = {RuntimePlatform::Linux,   RuntimePlatform::Windows, RuntimePlatform::MacOS,
                                   RuntimePlatform::Android, RuntimePlatform::IOS,     RuntimePlatform::Web};
}

RuntimePlatform CurrentPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IOS;
#else
    return RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::Web;
#else
    // The fallback: a target that matches none of the macros above also reports Linux.
    return RuntimePlatform::Linux;
#endif
}

const char* PlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Linux:
        return "Linux";
    case RuntimePlatform::Windows:
        return "Windows";
    case RuntimePlatform::MacOS:
        return "macOS";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IOS:
        return "iOS";
    case RuntimePlatform::Web:
        return "Web";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Linux";
}

std::optional<RuntimePlatform> ParsePlatformName(std::string_view name) {
    for (RuntimePlatform p : ALL)
        if (name == PlatformName(p))
            return p;
    return std::nullopt;
}

bool IsMobilePlatform(RuntimePlatform platform) {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IOS;
}

} // namespace engine
