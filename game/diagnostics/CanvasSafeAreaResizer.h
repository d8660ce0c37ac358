#pragma once
// Keeps a canvas's content panel inside the screen's safe area (away from notches and
// rounded corners) and announces changes of resolution or orientation.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace game {

/// How the screen is held; derived from its size (taller than wide: portrait).
enum class ScreenOrientation { Portrait, LandscapeLeft };

/// On a full-screen canvas. Every live resizer of a runtime is in `helpers`, in order of
/// creation; only the first checks the screen each frame: orientation (on phones), then the
/// safe area (a change refits every resizer's panel), then the resolution. The panel's anchors
/// become the safe area as fractions of the screen.
class CanvasSafeAreaResizer : public engine::Component {
public:
    /// The child panel to fit; by default the canvas object's first child.
    engine::Ref<engine::ui::RectTransform> safeAreaTransform;

    /// Created: joins `helpers`, takes the screen's values if no resizer has yet, fits its panel.
    void Awake() override;
    /// Each frame (first resizer only): the checks above.
    void Update() override;
    /// Destroyed: leaves `helpers`, so the next one takes over the checks.
    void OnDestroy() override;

    /// Sets the panel's anchors to the current safe area.
    void ApplySafeArea();

    /// The anchors (minimum, maximum) that put a panel over `safe` on a screen of that size.
    static std::pair<glm::vec2, glm::vec2> SafeAnchors(const engine::PixelRect& safe, glm::vec2 screen);
    static ScreenOrientation OrientationOf(glm::vec2 resolution);

    /// The per-runtime shared state: the resizers and the last values seen.
    struct Shared : Singleton<Shared> {
        std::vector<engine::Ref<CanvasSafeAreaResizer>> helpers;
        std::vector<std::pair<int, std::function<void()>>> onResolutionOrOrientationChanged;
        int nextId = 1;
        bool screenChangeVarsInitialized = false;
        ScreenOrientation lastOrientation = ScreenOrientation::LandscapeLeft;
        glm::vec2 lastResolution{0.0f};
        engine::PixelRect lastSafeArea{};
    };
    static Shared& State() { return Shared::Instance(); }
    /// OnResolutionOrOrientationChanged: returns an id for the removal.
    static int AddResolutionOrOrientationListener(std::function<void()> listener);
    static void RemoveResolutionOrOrientationListener(int id);

private:
    static void RaiseChanged();
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
};

} // namespace game
