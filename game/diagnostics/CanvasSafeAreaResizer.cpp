/*
 * Fits a panel to the screen's safe area and tells listeners when the resolution or orientation
 * changes. Awake enrols each resizer in the shared list, seeds the shared last-seen values once
 * and fits the panel. After that, the resizer at the front of the list compares the screen with
 * those values each frame on behalf of them all. Each value is stored before its change is acted
 * on, so one change is handled once.
 */
#include "game/diagnostics/CanvasSafeAreaResizer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"

namespace game {

namespace {
glm::vec2 Resolution(const engine::Screen& screen) {
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}
// Drops references whose resizer is gone, so that a dead entry at the front cannot keep the others
// from checking the screen.
void Prune(std::vector<engine::Ref<CanvasSafeAreaResizer>>& helpers) {
    std::erase_if(helpers, [](const engine::Ref<CanvasSafeAreaResizer>& r) { return r.Get() == nullptr; });
}
} // namespace

// A square screen counts as portrait.
ScreenOrientation CanvasSafeAreaResizer::OrientationOf(glm::vec2 resolution) {
    return resolution.y >= resolution.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

// On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
// (1, 0.95). The size is held to at least 1 so that a zero-sized screen does not divide by zero.
std::pair<glm::vec2, glm::vec2> CanvasSafeAreaResizer::SafeAnchors(const engine::PixelRect& safe, glm::vec2 screen) {
    const glm::vec2 size = glm::max(screen, glm::vec2(1.0f));
    return {{safe.x / size.x, safe.y / size.y}, {(safe.x + safe.width) / size.x, (safe.y + safe.height) / size.y}};
}

void CanvasSafeAreaResizer::Awake() {
    Shared& state = State();
    Prune(state.helpers);
    const bool listed = std::any_of(state.helpers.begin(), state.helpers.end(),
                                    [this](const auto& r) { return r.Get() == this; });
    if (!listed)
        state.helpers.emplace_back(this);
    _canvas = Owner().GetComponent<engine::ui::Canvas>();
    _rectTransform = Owner().GetComponent<engine::ui::RectTransform>();
    // A panel assigned beforehand is kept. With no child to take, the reference stays empty and
    // ApplySafeArea returns early.
    if (!safeAreaTransform) {
        engine::Transform& self = Owner().GetTransform();
        if (self.ChildCount() > 0)
            safeAreaTransform = self.GetChild(0)->Owner().GetComponent<engine::ui::RectTransform>();
    }
    const engine::Screen& screen = GetRuntime().GetScreen();
    // Seeding from the current screen keeps the first Update from reporting a change that never
    // happened.
    if (!state.screenChangeVarsInitialized) {
        state.lastResolution = Resolution(screen);
        state.lastOrientation = OrientationOf(state.lastResolution);
        state.lastSafeArea = screen.SafeArea();
        state.screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasSafeAreaResizer::ApplySafeArea() {
    engine::ui::RectTransform* panel = safeAreaTransform.Get();
    if (panel == nullptr)
        return;
    const engine::Screen& screen = GetRuntime().GetScreen();
    auto [anchorMin, anchorMax] = SafeAnchors(screen.SafeArea(), Resolution(screen));
    panel->SetAnchors(anchorMin, anchorMax);
    panel->sizeDelta = glm::vec2(0.0f);
    panel->SetAnchoredPosition(glm::vec2(0.0f));
}

void CanvasSafeAreaResizer::Update() {
    Shared& state = State();
    Prune(state.helpers);
    if (state.helpers.empty() || state.helpers.front().Get() != this)
        return;
    const engine::Screen& screen = GetRuntime().GetScreen();
    const glm::vec2 resolution = Resolution(screen);
    engine::Device* device = GetRuntime().GetSystem<engine::Device>();
    const bool mobile = device != nullptr && engine::IsMobilePlatform(device->Platform());
    // Storing the resolution here as well keeps the last check from announcing the same rotation
    // twice: turning 1080x1920 into 1920x1080 raises one event, not two.
    if (mobile && OrientationOf(resolution) != state.lastOrientation) {
        state.lastOrientation = OrientationOf(resolution);
        state.lastResolution = resolution;
        RaiseChanged();
    }
    if (!(screen.SafeArea() == state.lastSafeArea)) {
        state.lastSafeArea = screen.SafeArea();
        auto helpers = state.helpers; // a refit must not change the list it walks
        for (auto& helper : helpers)
            if (CanvasSafeAreaResizer* resizer = helper.Get())
                resizer->ApplySafeArea();
    }
    if (resolution != state.lastResolution) {
        state.lastResolution = resolution;
        RaiseChanged();
    }
}

void CanvasSafeAreaResizer::OnDestroy() {
    std::erase_if(State().helpers, [this](const engine::Ref<CanvasSafeAreaResizer>& r) {
        return r.Get() == nullptr || r.Get() == this;
    });
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
int CanvasSafeAreaResizer::AddResolutionOrOrientationListener(std::function<void()> listener) {
    Shared& state = State();
    int id = state.nextId++;
    state.onResolutionOrOrientationChanged.emplace_back(id, std::move(listener));
    return id;
}

void CanvasSafeAreaResizer::RemoveResolutionOrOrientationListener(int id) {
    std::erase_if(State().onResolutionOrOrientationChanged, [id](const auto& e) { return e.first == id; });
}

void CanvasSafeAreaResizer::RaiseChanged() {
    // Listeners run from a copy, so one may add or remove listeners while being called; such a
    // change takes effect from the next announcement.
    auto listeners = State().onResolutionOrOrientationChanged;
    for (auto& [id, listener] : listeners)
        if (listener)
            listener();
}

} // namespace game
