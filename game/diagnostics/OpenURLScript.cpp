/*
 * A click tries appUrl first and starts a timed wait; the focus changes recorded during that wait
 * decide whether url is opened as well. With appUrl empty, url is opened at once and no wait
 * starts.
 */
#include "game/diagnostics/OpenURLScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"

namespace game {

void OpenURLScript::Start() {
    if (auto* button = Owner().GetComponent<engine::ui::Button>())
        button->onClick.AddListener([self = engine::Ref<OpenURLScript>(this)] {
            if (OpenURLScript* me = self.Get())
                me->OpenUrl();
        });
}

bool OpenURLScript::Open(const std::string& link) {
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::Device* device = runtime != nullptr ? runtime->GetSystem<engine::Device>() : nullptr;
    if (device == nullptr) {
        engine::Log::Warning("OpenURLScript: no device layer to open links with");
        return false;
    }
    return device->OpenUrl(link);
}

void OpenURLScript::OpenUrl() {
    // Set before the link is opened, so that focus changes caused by opening it are already
    // recorded.
    clicked = true;
    if (appUrl.empty()) {
        Open(url);
        clicked = false;
        return;
    }
    Open(appUrl);
    StartCoroutine(FallBackToBrowser());
}

engine::Coroutine OpenURLScript::FallBackToBrowser() {
    // Real time, and a paused (backgrounded) game runs no sequences, so the wait only runs
    // while the game is in front.
    co_await engine::WaitForSecondsRealtime(APP_WAIT_SECONDS);
    // Losing focus stores false and regaining it stores true, so the browser is skipped when the
    // last recorded change was a return to the game.
    if (!leftApp)
        Open(url);
    leftApp = false;
    clicked = false;
}

void OpenURLScript::OnApplicationFocus(bool focused) {
    if (clicked)
        leftApp = focused;
}

} // namespace game
