#pragma once
// Controller of the splash scene "Main": the first screen of every launch. It loads the saved
// records, waits for the analytics services to report whether they are usable and then opens
// the first level through the loading screen, while a loading bar creeps along.

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/Controller.h"

namespace game {

/// The boot sequence starts when the splash first becomes active and runs one step a frame.
/// Readiness false is as good as true for going on: a service that cannot be used must never
/// keep the player on the splash. The remote configuration is fetched but not waited for.
class MainController : public Controller {
public:
    static constexpr const char* MAIN_SCENE_NAME = "Main";
    /// Where the bar heads once the first level starts loading.
    static constexpr float LEVEL_LOADING_VALUE = 0.9f;
    /// Bar steps per frame: towards the target, and the creep while the boot waits.
    static constexpr float BAR_RISE_PER_FRAME = 0.03f;
    static constexpr float BAR_CREEP_PER_FRAME = 0.001f;

    /// The loading bar (a horizontally filled image, 0 to 1) and the game's title.
    engine::Ref<engine::ui::Image> loadProgress;
    engine::Ref<engine::ui::Text> title;
    /// Run once the saved records are loaded, before readiness is asked for: the boot joins
    /// the sound manager and the outside services here, both of which read the records.
    std::function<void()> onRecordsLoaded;

    std::string SceneName() const override { return MAIN_SCENE_NAME; }
    /// The first activation starts the boot sequence.
    void OnActive(const std::any& data) override;
    /// The back key is ignored on the splash.
    void OnKeyBack() override {}
    /// Every frame: the bar moves (see BAR_RISE_PER_FRAME) until it is full.
    void Update() override;

    float LoadingValue() const { return _loadingValue; }
    /// Sets the bar's target and shows it at once.
    void SetLoadingValue(float value);
    float DisplayedProgress() const { return _displayed; }
    /// Empty until the services answer; then whether they are usable.
    const std::optional<bool>& FirebaseInitSuccess() const { return _firebaseInitSuccess; }
    const std::optional<bool>& FirebaseRemoteConfigFetched() const { return _firebaseRemoteConfigFetched; }
    /// The first level's load has been asked for.
    bool IsLevelLoadStarted() const { return _levelLoadStarted; }

private:
    engine::Coroutine BootSequence();
    void OnFirebaseReady(bool isReady);
    void OnFirebaseRemoteConfigReady(bool success);

    float _loadingValue = 0.0f;
    float _displayed = 0.0f;
    std::optional<bool> _firebaseInitSuccess;
    std::optional<bool> _firebaseRemoteConfigFetched;
    bool _bootStarted = false;
    bool _levelLoadStarted = false;
};

} // namespace game
