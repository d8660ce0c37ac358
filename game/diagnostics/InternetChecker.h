#pragma once
// Watches the network and, when the game's remote values require a connection, covers the game
// with the "NoInternet" popup until the network is back.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/RuntimeInstance.h"
#include "game/scenes/NoInternetController.h"

namespace game {

/// On an object that survives scene changes; the first one is `Instance()`, a later one
/// destroys its object. Each frame adds a fixed 0.02 to `_checkingTime` (frames, not seconds:
/// with the defaults the first check comes 200 frames after start and then one every 100),
/// and a check reads the device layer's reachability: none opens the popup (which holds the
/// game's time at 0), any closes it and sets the time scale back to 1.
///
/// The requirement is copied from the remote values when first active and followed again each
/// frame, so a fetch that lands later takes effect in the same launch; while no connection is
/// required an open popup closes at the next frame. A popup that some screen change took away
/// while the network is still gone is opened again at the next check; one that a later screen
/// covers is closed at a check and a fresh one opened on top at the next (the popup counts as
/// open throughout, so a network back in between still gives the time back).
class InternetChecker : public engine::Component {
public:
    static constexpr const char* POPUP_SCENE = "NoInternet";
    static constexpr float CHECK_STEP_PER_FRAME = 0.02f;

    float _checkInterval = 2.0f;
    float _startUpTime = 2.0f;

    static InternetChecker* Instance() { return RuntimeInstance<InternetChecker>::Get(); }

    /// Created: becomes the instance and survives scene changes, or removes a duplicate.
    void Awake() override;
    /// First active: copies the remote requirement.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsPopUpOpened() const { return _isPopUpOpened; }
    bool IsRequiredInternet() const { return _isRequiredInternet; }

private:
    void Check();
    void OpenPopUp();
    void ClosePopUp();

    bool _isPopUpOpened = false;
    engine::Ref<NoInternetController> _buriedPopUp; ///< a covered popup being closed
    float _checkingTime = 0.0f;
    bool _isRequiredInternet = false;
    bool _duplicate = false;
};

} // namespace game
