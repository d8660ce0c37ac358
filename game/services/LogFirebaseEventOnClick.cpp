/*
 * Connects a button or toggle on the same object to analytics. Start subscribes a listener that
 * calls the matching LogClick, which sends the configured event name through FirebaseManager.
 */
#include "game/services/LogFirebaseEventOnClick.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/FirebaseManager.h"

namespace game {

void LogFirebaseEventOnClick::Start() {
    if (!autoAddListener)
        return;
    // The listener belongs to the control and may outlive this component, so it holds a Ref and
    // does nothing once Get returns null.
    engine::Ref<LogFirebaseEventOnClick> self(this);
    if (uiType == UIType::Button) {
        if (auto* button = Owner().GetComponent<engine::ui::Button>())
            button->onClick.AddListener([self] {
                if (auto* me = self.Get())
                    me->LogClick();
            });
        else
            Validate();
    } else {
        if (auto* toggle = Owner().GetComponent<engine::ui::Toggle>())
            toggle->onValueChanged.AddListener([self](bool isOn) {
                if (auto* me = self.Get())
                    me->LogClick(isOn);
            });
        else
            Validate();
    }
}

void LogFirebaseEventOnClick::LogClick() { FirebaseManager::LogEvent(eventName); }

void LogFirebaseEventOnClick::LogClick(bool isOn) { FirebaseManager::LogEvent(isOn ? eventName : eventName_ToggleOff); }

// Changes nothing and only reports, so it can also be called apart from Start; that is why it
// tests autoAddListener again.
void LogFirebaseEventOnClick::Validate() const {
    if (!autoAddListener)
        return;
    if (uiType == UIType::Button && Owner().GetComponent<engine::ui::Button>() == nullptr)
        engine::Log::Info(Owner().Name() + " LogFirebaseEventOnClick No button component");
    if (uiType == UIType::Toggle && Owner().GetComponent<engine::ui::Toggle>() == nullptr)
        engine::Log::Info(Owner().Name() + " LogFirebaseEventOnClick No toggle component");
}

} // namespace game
