/*
 * Builds the device services from the start-up options and answers for the network and links.
 * Reachability prefers a set override and otherwise detects afresh on each call. OpenUrl checks
 * the link first, then hands it to the configured opener or, without one, to SDL.
 */
#include "engine/device/Device.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/device/DevelopmentBuild.h"
#include "engine/device/UrlCheck.h"
#include "engine/log/Log.h"

namespace engine {

Device::Device(DeviceOptions options)
    : _data(DataFolder::Open(options.dataDir, options.organisationName, options.applicationName)), _urlOpener(std::move(options.urlOpener)),
      _developmentBuild(DetectDevelopmentBuild(options.developmentBuild, options.developmentBuildVariable.c_str())),
      _clipboard(options.systemClipboard) {}

NetworkReachability Device::Reachability() const {
    return _reachability ? *_reachability : DetectNetworkReachability();
}

bool Device::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        std::string_view scheme = UrlScheme(url);
        // Only the scheme is named: a refused link may carry anything, tokens included.
        Log::Warning(scheme.empty()
                         ? std::string("Device: refused to open a link that is not a plain http or https "
                                       "address")
                         : "Device: refused to open a '" + std::string(scheme) +
                               ":' link; only plain http and https addresses are opened");
        return false;
    }
    // Copied because a string_view need not end in a NUL, which SDL_OpenURL relies on.
    std::string link(url);
    // The opener sees only links that passed the check, and its own result is returned unchanged.
    if (_urlOpener)
        return _urlOpener(link);
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Error(std::string("Device: the browser could not be started: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
