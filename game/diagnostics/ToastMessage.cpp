/*
 * Spawns a toast from its template, fills in the label and removes the copy when its time is up or
 * OK is clicked. Both ways end in OnOkButtonClick, so either may come first.
 */
#include "game/diagnostics/ToastMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace game {

ToastMessage* ToastMessage::ShowMessage(const std::string& message, float seconds) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr || !runtime->GetResources().HasTemplate(TEMPLATE_PATH)) {
        engine::Log::Error("ToastMessage: no message template found");
        return nullptr;
    }
    engine::GameObject* copy = runtime->GetResources().Instantiate(TEMPLATE_PATH);
    ToastMessage* toast = copy != nullptr ? copy->GetComponent<ToastMessage>() : nullptr;
    if (toast == nullptr) {
        engine::Log::Error("ToastMessage: the message template carries no ToastMessage");
        return nullptr;
    }
    toast->Setup(message, seconds);
    return toast;
}

void ToastMessage::Setup(const std::string& message, float seconds) {
    if (engine::ui::Text* label = text.Get())
        label->SetText(message);
    // Each call starts a timer of its own and cancels no earlier one, so the first to finish
    // closes the toast: 5 seconds followed at once by 2 closes after 2.
    StartCoroutine(CloseAfter(seconds));
}

engine::Coroutine ToastMessage::CloseAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    OnOkButtonClick();
}

void ToastMessage::OnOkButtonClick() {
    // The timer and the button can both get here; the later one finds the object destroyed and
    // does nothing.
    if (!Owner().IsDestroyed())
        Owner().GetWorld().Destroy(&Owner());
}

void ToastMessage::Start() {
    if (_bound)
        return;
    _bound = true;
    if (engine::ui::Button* ok = button.Get())
        ok->onClick.AddListener([self = engine::Ref<ToastMessage>(this)] {
            if (ToastMessage* toast = self.Get())
                toast->OnOkButtonClick();
        });
}

} // namespace game
