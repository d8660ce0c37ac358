#pragma once
// Controller of the loading screen "Loading", shown while the next gameplay scene loads
// behind it; its bar follows that background load.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RuntimeInstance.h"
#include "game/scenes/Controller.h"

namespace game {

/// The live loading screen is `Instance()`; it reads absent once its scene is unloaded. The
/// bar shows the load's progress scaled so that "ready to activate" (0.9) is a full bar, and
/// moves towards it at `fillSpeed` per second of real time so it never jumps.
class LoadingController : public Controller {
public:
    static constexpr const char* SCENE_NAME = "Loading";
    /// Progress at which a background load is ready and only waits for activation.
    static constexpr float READY_PROGRESS = 0.9f;

    /// Horizontally filled image, 0 to 1.
    engine::Ref<engine::ui::Image> loadingBar;
    engine::Ref<engine::ui::Text> title;
    /// Bar fraction per second of real time.
    float fillSpeed = 3.0f;

    /// The live loading screen's controller, or null.
    static LoadingController* Instance() { return RuntimeInstance<LoadingController>::Get(); }

    std::string SceneName() const override { return SCENE_NAME; }
    /// Becomes the instance, or, when a live one exists already, clears it and closes itself.
    void OnActive(const std::any& data) override;
    /// The back key does nothing while a level loads.
    void OnKeyBack() override {}

    /// Progress of the background load, 0 to 1 (0.9 and above: ready).
    void SetLoadProgress(float progress);
    float LoadProgress() const { return _loadProgress; }
    /// Where the bar is heading: the load progress over READY_PROGRESS, at most 1.
    float TargetFill() const;
    /// What the bar shows now.
    float DisplayedFill() const { return _displayed; }

    /// Every frame: the bar moves towards TargetFill on real time.
    void Update() override;

private:
    float _loadProgress = 0.0f;
    float _displayed = 0.0f;
};

} // namespace game
