/*
 * Connects the accept button once, however often the screen is activated, and lets only the first
 * click close it.
 */
#include "game/scenes/NoticeController.h"

#include "game/scenes/Manager.h"

namespace game {

void NoticeController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    if (_bound)
        return;
    _bound = true;
    // The listener holds a Ref, so a click after the screen is destroyed does nothing.
    if (engine::ui::Button* accept = _acceptButton.Get())
        accept->onClick.AddListener([self = engine::Ref<NoticeController>(this)] {
            if (NoticeController* me = self.Get())
                me->OnAcceptButtonClick();
        });
}

void NoticeController::OnAcceptButtonClick() {
    if (_closing)
        return;
    _closing = true;
    Manager::Close(*this);
}

} // namespace game
