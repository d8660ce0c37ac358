/*
 * Follows a background load with a bar: SetLoadProgress stores the clamped value, TargetFill
 * rescales it and Update moves the shown fill towards that.
 */
#include "game/scenes/LoadingController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/scenes/Manager.h"

namespace game {

void LoadingController::OnActive(const std::any& /*data*/) {
    LoadingController* live = Instance();
    if (live != nullptr && live != this) {
        RuntimeInstance<LoadingController>::Clear(live);
        Manager::Close(*this);
        return;
    }
    engine::Log::Info("Set Loading Instance");
    RuntimeInstance<LoadingController>::Set(this);
    if (engine::ui::Image* bar = loadingBar.Get())
        bar->SetFillAmount(0.0f);
}

void LoadingController::SetLoadProgress(float progress) {
    _loadProgress = std::clamp(progress, 0.0f, 1.0f);
}

float LoadingController::TargetFill() const {
    // A progress of 0.45 gives 0.45 / 0.9 = 0.5, half a bar.
    return std::min(1.0f, _loadProgress / READY_PROGRESS);
}

void LoadingController::Update() {
    const float step = fillSpeed * GetRuntime().GetTime().UnscaledDeltaTime();
    const float target = TargetFill();
    // At 3 per second a frame of 0.02 seconds adds 0.06, cut off at the target; a target below the
    // shown fill is taken at once.
    _displayed = _displayed < target ? std::min(target, _displayed + step) : target;
    if (engine::ui::Image* bar = loadingBar.Get())
        bar->SetFillAmount(_displayed);
}

} // namespace game
