#pragma once
// The privacy-policy screen "Policy": holds the game still until the player accepts.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/scenes/Controller.h"

namespace game {

/// OnActive sets the time scale to 0 and writes "SHOW POLICY SCENE". Accept restores the time
/// scale, stores "AcceptPolicy" = 1 and persists the store at once (so it survives an
/// immediate exit), tells the remote settings the policy is no longer shown and closes. The
/// back key closes without accepting, restoring the time scale so the game underneath never
/// stays frozen; the policy then shows again next time it is asked for.
class PolicyController : public Controller {
public:
    static constexpr const char* POLICY_SCENE_NAME = "Policy";

    engine::Ref<engine::ui::Button> _acceptButton;

    std::string SceneName() const override { return POLICY_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override;
    void OnAcceptButtonClick();

private:
    bool _bound = false;
    bool _closing = false;
};

} // namespace game
