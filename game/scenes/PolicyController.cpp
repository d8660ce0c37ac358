/*
 * Stops scaled time while the policy screen is open and restarts it on either way out. Accepting
 * also stores the acceptance, whereas the back key closes the screen without storing anything.
 * Both exits share _closing, so only the first one takes effect.
 */
#include "game/scenes/PolicyController.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "game/core/GameConstants.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/services/RemoteConfigController.h"

namespace game {

void PolicyController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    GetRuntime().GetTime().SetTimeScale(0.0f);
    engine::Log::Info("SHOW POLICY SCENE");
    // Time is stopped on every activation, but a second listener would run the handler twice per
    // click.
    if (_bound)
        return;
    _bound = true;
    if (engine::ui::Button* accept = _acceptButton.Get())
        accept->onClick.AddListener([self = engine::Ref<PolicyController>(this)] {
            if (PolicyController* me = self.Get())
                me->OnAcceptButtonClick();
        });
}

void PolicyController::OnAcceptButtonClick() {
    if (_closing)
        return;
    _closing = true;
    GetRuntime().GetTime().SetTimeScale(1.0f);
    // Without a store the acceptance is not saved, yet the screen still closes.
    if (engine::ISettingsStore* store = SaveManager::Store()) {
        store->SetInt(GameConstants::PREF_ACCEPT_POLICY, 1);
        store->Save();
    }
    RemoteConfigController::TurnOffPolicty();
    Manager::Close(*this);
}

void PolicyController::OnKeyBack() {
    if (_closing)
        return;
    _closing = true;
    GetRuntime().GetTime().SetTimeScale(1.0f);
    Manager::Close(*this);
}

} // namespace game
