#pragma once
// The notice "Notice": an authored message (a rewarded ad was not available) and an OK button.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/Controller.h"

namespace game {

/// Opened over the home screen when an upgrade's rewarded ad does not complete. The accept
/// button (and the back key) closes it.
class NoticeController : public Controller {
public:
    static constexpr const char* NOTICE_SCENE_NAME = "Notice";

    engine::Ref<engine::ui::Text> _noticeText;
    engine::Ref<engine::ui::Button> _acceptButton;

    std::string SceneName() const override { return NOTICE_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnAcceptButtonClick();

private:
    bool _bound = false;
    bool _closing = false;
};

} // namespace game
