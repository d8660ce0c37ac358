#include "game/diagnostics/InternetChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/scenes/Manager.h"
#include "game/scenes/NoInternetController.h"
#include "game/services/RemoteConfigController.h"

namespace game {

void InternetChecker::Awake() {
    InternetChecker* live = Instance();
    if (live != nullptr && live != this) {
        _duplicate = true;
        Owner().GetWorld().Destroy(&Owner());
        return;
    }
    RuntimeInstance<InternetChecker>::Set(this);
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
}

void InternetChecker::Start() { _isRequiredInternet = RemoteConfigController::GetIsRequiredInternet(); }

void InternetChecker::Update() {
    if (_duplicate)
        return;
    _isRequiredInternet = RemoteConfigController::GetIsRequiredInternet();
    if (!_isRequiredInternet) {
        ClosePopUp();
        return;
    }
    _checkingTime += CHECK_STEP_PER_FRAME;
    // A small allowance: 0.02 added 200 times lands a hair short of 4 in floats.
    if (_checkingTime + 1e-4f >= _startUpTime + _checkInterval) {
        Check();
        _checkingTime = _startUpTime;
    }
}

void InternetChecker::Check() {
    engine::Device* device = GetRuntime().GetSystem<engine::Device>();
    const bool reachable =
        device == nullptr || device->Reachability() != engine::NetworkReachability::NotReachable;
    if (reachable) {
        ClosePopUp();
        return;
    }
    NoInternetController* popup = NoInternetController::Instance();
    if (popup == nullptr) {
        OpenPopUp();
        return;
    }
    // A screen opened since (a result screen, say) sits over the popup and the game is no
    // longer covered: this popup goes, time stays stopped, and a later check opens a fresh
    // one on top once it is gone.
    if (Manager::TopController() != popup && _buriedPopUp.Get() != popup && !GetRuntime().Scenes().Busy()) {
        _isPopUpOpened = true;
        _buriedPopUp = popup;
        Manager::Close(*popup);
    }
}

void InternetChecker::OpenPopUp() {
    _isPopUpOpened = true;
    if (NoInternetController::Instance() == nullptr)
        Manager::Add(POPUP_SCENE);
}

void InternetChecker::ClosePopUp() {
    if (!_isPopUpOpened)
        return;
    _isPopUpOpened = false;
    if (NoInternetController* popup = NoInternetController::Instance(); popup != nullptr && popup != _buriedPopUp.Get())
        Manager::Close(*popup);
    GetRuntime().GetTime().SetTimeScale(1.0f);
}

void InternetChecker::OnDestroy() {
    if (!_duplicate)
        RuntimeInstance<InternetChecker>::Clear(this);
}

} // namespace game
