#pragma once
// Which platform the game runs on, for content that differs between phones and desktops.

#include <optional>
#include <string_view>

namespace engine {

/// The platforms the game is built for. Only the desktop ones build today; the mobile ones
/// exist so that content (objects hidden on some platforms) can name them.
enum class RuntimePlatform {
    Linux,
    Windows,
    MacOS,
    Android,
    IOS,
    Web,
};

/// The platform this binary was built for.
RuntimePlatform CurrentPlatform();
/// "Linux", "Windows", "macOS", "Android", "iOS", "Web".
const char* PlatformName(RuntimePlatform platform);
/// The platform with that exact name (as PlatformName spells it), or nothing.
std::optional<RuntimePlatform> ParsePlatformName(std::string_view name);
/// Android and iOS.
bool IsMobilePlatform(RuntimePlatform platform);

} // namespace engine
