/*
 * Publishes the screen as the current instance and stops scaled time on activation, leaving the
 * restore to others.
 */
#include "game/scenes/NoInternetController.h"

#include "engine/core/Runtime.h"

namespace game {

void NoInternetController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    RuntimeInstance<NoInternetController>::Set(this);
    GetRuntime().GetTime().SetTimeScale(0.0f);
}

} // namespace game
