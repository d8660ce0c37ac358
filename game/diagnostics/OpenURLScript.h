#pragma once
// A button that opens the studio's social page: first in the social network's app, then, if
// that app does not take over, in the browser.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

/// Links go through the device layer, which hands only plain http and https addresses to the
/// system (never through a shell) and refuses every other scheme. The app link therefore
/// defaults to empty (its web page is `url`); a scene that sets an app-scheme link sees it
/// refused, and the browser fallback opens `url` a second later as when the app is missing.
class OpenURLScript : public engine::Component {
public:
    static constexpr const char* DEFAULT_URL = "https://www.facebook.com/tarvikgames";
    /// Seconds of real time the app link gets to take the app out of focus.
    static constexpr double APP_WAIT_SECONDS = 1.0;

    std::string url = DEFAULT_URL;
    std::string appUrl;
    bool clicked = false;
    bool leftApp = false;

    /// Bound to the button's click (the scene does it, or Start when a button is on the object).
    void OpenUrl();
    void Start() override;
    /// While a click is pending, stores each new focus state in `leftApp`.
    void OnApplicationFocus(bool focused) override;

private:
    engine::Coroutine FallBackToBrowser();
    static bool Open(const std::string& link);
};

} // namespace game
