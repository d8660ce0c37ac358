#pragma once
// The device facilities the game asks the platform for: data folder, network, links,
// platform, build kind, clipboard.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/Clipboard.h"
#include "engine/device/DataFolder.h"
#include "engine/device/NetworkReachability.h"
#include "engine/device/Platform.h"
#include "engine/core/EngineSystem.h"

namespace engine {

/// Settings fixed at start-up, mostly from the command line.
struct DeviceOptions {
    std::string dataDir;           ///< `--data-dir`; empty for the user data folder
    std::string organisationName;  ///< the user data folder's names (RuntimeOptions)
    std::string applicationName;
    bool developmentBuild = false; ///< the command-line development switch
    /// The environment switch the game names for development builds; empty: none.
    std::string developmentBuildVariable;
    bool systemClipboard = true;   ///< use SDL's clipboard when a window exists
    /// Hands a checked link to the browser; null for SDL_OpenURL. Tests record instead.
    std::function<bool(const std::string& url)> urlOpener;
};

/// One per runtime, found with `rt.GetSystem<Device>()`. The screen size and safe area live in
/// `Runtime::GetScreen()` and the log-message event is `Log::AddListener`; they are not
/// repeated here. Main game thread only.
class Device : public EngineSystem {
public:
    explicit Device(DeviceOptions options = {});

    /// The persistent data folder (created at construction).
    const DataFolder& Data() const { return _data; }
    /// Appends text to a file inside the data folder; see DataFolder::AppendText.
    bool AppendToFile(std::string_view relative, std::string_view text, std::string* error = nullptr) const {
        return _data.AppendText(relative, text, error);
    }

    /// The network as the operating system reports it now, unless overridden.
    NetworkReachability Reachability() const;
    /// Fixes the answer of Reachability (tests, the "no network" designer profile); nothing
    /// returns to detection.
    void SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
        _reachability = reachability;
    }

    /// Opens `url` in the browser when it is a plain http or https link (IsOpenableUrl);
    /// anything else is refused with a logged warning naming only its scheme. Returns
    /// whether the link was handed over. Never goes through a shell.
    bool OpenUrl(std::string_view url);

    /// The platform this build runs on, unless overridden for tests of platform content.
    RuntimePlatform Platform() const { return _platform.value_or(CurrentPlatform()); }
    const char* PlatformName() const { return engine::PlatformName(Platform()); }
    void SetPlatformOverride(std::optional<RuntimePlatform> platform) { _platform = platform; }

    /// Debug builds, or the command-line or environment switch (see DevelopmentBuild.h).
    bool IsDevelopmentBuild() const { return _developmentBuild; }

    Clipboard& GetClipboard() { return _clipboard; }

private:
    DataFolder _data;
    std::function<bool(const std::string&)> _urlOpener;
    std::optional<NetworkReachability> _reachability;
    std::optional<RuntimePlatform> _platform;
    bool _developmentBuild;
    Clipboard _clipboard;
};

} // namespace engine
