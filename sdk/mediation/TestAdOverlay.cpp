/*
 * Runs the card of a test ad or consent prompt. Update adds up unscaled frame time, rewrites the
 * countdown, reveals the close button after its delay and, with autoClose, closes the card at its
 * full length. Close ends it once and reports whether it was watched to the end.
 */
#include "sdk/mediation/TestAdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace sdk {

void TestAdOverlay::Update() {
    if (_closed)
        return;
    _elapsed += GetRuntime().GetTime().UnscaledDeltaTime();
    double left = lengthSeconds - _elapsed;
    if (engine::ui::Text* label = countdown.Get()) {
        // Rounded up, so 2.1 seconds left reads as 3.
        int seconds = static_cast<int>(std::ceil(left > 0.0 ? left : 0.0));
        switch (kind) {
        case TestAdKind::Rewarded:
            label->SetText(left > 0.0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward granted");
            break;
        case TestAdKind::ConsentPrompt:
            label->SetText("Please answer to go on");
            break;
        default:
            label->SetText(_elapsed < closeAfterSeconds
                               ? "Close in " + std::to_string(static_cast<int>(std::ceil(closeAfterSeconds - _elapsed))) + " s"
                               : "You may close the ad");
            break;
        }
    }
    if (engine::ui::Button* close = closeButton.Get())
        if (!close->Owner().ActiveSelf() && _elapsed >= closeAfterSeconds)
            close->Owner().SetActive(true);
    if (autoClose && _elapsed >= lengthSeconds)
        Close();
}

void TestAdOverlay::Close() {
    if (_closed)
        return;
    // Set first, so a Close called again from the callback does nothing. The result and the
    // callback are taken into locals because the owner is destroyed before the callback runs.
    _closed = true;
    bool watched = WatchedToEnd();
    auto done = std::move(onClosed);
    onClosed = nullptr;
    GetRuntime().GetWorld().Destroy(&Owner());
    if (done)
        done(watched);
}

} // namespace sdk
