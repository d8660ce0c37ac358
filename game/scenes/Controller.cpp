/*
 * Runs a screen's life cycle together with Manager: Awake reports the loaded screen, Show and Hide
 * play its animation if it has one, and Manager hears of the end through OnShown and OnHidden.
 * SetupCanvas gives the canvases their sorting order and camera. CreateShield does nothing without
 * a live canvas whose sorting order is above zero, so it normally follows SetupCanvas.
 */
#include "game/scenes/Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Manager.h"
#include "game/scenes/ManagerObject.h"

namespace game {

void Controller::Awake() {
    Manager::OnSceneLoaded(*this);
}

void Controller::OnActive(const std::any& /*data*/) {}

void Controller::Show() {
    // The callback may run after this screen is destroyed, so it goes through a Ref and does
    // nothing once the screen is gone.
    engine::Ref<Controller> self(this);
    const auto shown = [self] {
        if (Controller* me = self.Get())
            Manager::OnShown(*me);
    };
    if (SceneAnimation* animation = sceneAnimation.Get())
        animation->Show(shown);
    else
        shown();
}

void Controller::OnKeyBack() {
    Manager::Close(*this);
}

void Controller::Hide() {
    engine::Ref<Controller> self(this);
    const auto hidden = [self] {
        if (Controller* me = self.Get())
            Manager::OnHidden(*me);
    };
    // The shield gets an empty callback: OnHidden waits for the screen's own animation, not for
    // the shield's.
    if (SceneAnimation* shield = m_Shield.Get())
        shield->Hide({});
    if (SceneAnimation* animation = sceneAnimation.Get())
        animation->Hide(hidden);
    else
        hidden();
}

void Controller::SetupCanvas(int sortingOrder) {
    // Dead references go first, because the loop below uses Get() without a null check and an
    // emptied list is filled again from the children.
    std::erase_if(canvases, [](const engine::Ref<engine::ui::Canvas>& c) { return !c; });
    if (canvases.empty())
        for (engine::ui::Canvas* canvas : Owner().GetComponentsInChildren<engine::ui::Canvas>(true))
            canvases.emplace_back(canvas);
    ManagerObject* manager = Manager::Object();
    for (const auto& ref : canvases) {
        engine::ui::Canvas* canvas = ref.Get();
        // A canvas that already has a camera keeps its sorting order too.
        if (canvas->worldCamera)
            continue;
        // Zero counts as not set: with sortingOrder 20, a canvas at 0 becomes 20 and one at 5
        // stays at 5.
        if (canvas->sortingOrder == 0)
            canvas->sortingOrder = sortingOrder;
        if (manager != nullptr)
            canvas->worldCamera = manager->m_UiCamera;
    }
}

void Controller::CreateShield() {
    engine::ui::Canvas* canvas = GetCanvas();
    if (canvas == nullptr || canvas->sortingOrder <= 0)
        return;
    // A shield that came with the screen is shown instead of building a second one.
    if (SceneAnimation* authored = m_Shield.Get()) {
        authored->Show({});
        return;
    }
    engine::GameObject* go = GetWorld().CreateGameObject("Shield");
    go->SetLayer(UI_LAYER);
    go->GetTransform().SetParent(&canvas->GetTransform(), false);
    go->GetTransform().SetSiblingIndex(0);
    go->AddComponent<engine::ui::RectTransform>()->StretchToParent(SHIELD_OVERHANG);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->color = Manager::ShieldColor();
    image->raycastTarget = true;
    _createdShield = image;
}

engine::ui::Canvas* Controller::GetCanvas() const {
    for (const auto& ref : canvases)
        if (engine::ui::Canvas* canvas = ref.Get())
            return canvas;
    return nullptr;
}

void Controller::SetCanvas(engine::ui::Canvas* canvas) {
    // GetCanvas returns the first live entry, so replacing the front makes the new canvas the one
    // it finds.
    if (canvases.empty())
        canvases.emplace_back(canvas);
    else
        canvases.front() = canvas;
}

} // namespace game
