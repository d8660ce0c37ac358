/*
 * Builds screen widgets in code by layering small helpers. AddRect creates the child object on the
 * UI layer, and the image, label, button and bar builders add their components on top of it. They
 * return the component a screen goes on to change, and its object is reached through Owner(). The
 * parent is used unchecked, so it must not be null.
 */
#include "game/scenes/ScreenWidgets.h"

#include "engine/core/World.h"
#include "game/scenes/Controller.h"

namespace game {

engine::ui::RectTransform* AddRect(engine::GameObject* parent, const std::string& name, glm::vec2 size,
                                   glm::vec2 position) {
    engine::GameObject* go = parent->GetWorld().CreateGameObject(name);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->SetLayer(Controller::UI_LAYER);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::ui::Image* AddFullScreenImage(engine::GameObject* parent, const std::string& name,
                                      const engine::Color& color) {
    engine::ui::RectTransform* rect = AddRect(parent, name, {0.0f, 0.0f});
    // The zero size passed above is only a placeholder; the stretch makes the rect take its extent
    // from the parent.
    rect->StretchToParent(0.0f);
    auto* image = rect->Owner().AddComponent<engine::ui::Image>();
    image->color = color;
    return image;
}

engine::ui::Image* AddImage(engine::GameObject* parent, const std::string& name, const engine::Color& color,
                            glm::vec2 size, glm::vec2 position) {
    auto* image = AddRect(parent, name, size, position)->Owner().AddComponent<engine::ui::Image>();
    image->color = color;
    return image;
}

engine::ui::Text* AddLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                           int fontSize, const engine::Color& color, glm::vec2 size, glm::vec2 position) {
    auto* label = AddRect(parent, name, size, position)->Owner().AddComponent<engine::ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    label->wrap = false;
    return label;
}

engine::ui::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                              const engine::Color& color, glm::vec2 size, glm::vec2 position) {
    engine::ui::Image* face = AddImage(parent, name, color, size, position);
    auto* button = face->Owner().AddComponent<engine::ui::Button>();
    button->targetGraphic = face;
    // An empty caption creates no "Text" child, so code that looks for one must allow for its
    // absence.
    if (!caption.empty()) {
        // The font size follows the button's height: 90 units give 90 * 0.45 = 40.5, cut to 40.
        engine::ui::Text* label = AddLabel(&face->Owner(), "Text", caption, static_cast<int>(size.y * 0.45f),
                                           engine::Color::White(), size);
        label->GetRectTransform()->StretchToParent(0.0f);
    }
    return button;
}

engine::ui::Image* AddFillBar(engine::GameObject* parent, const std::string& name, const engine::Color& back,
                              const engine::Color& fill, glm::vec2 size, glm::vec2 position, float inset) {
    engine::ui::Image* frame = AddImage(parent, name, back, size, position);
    // Neither the frame nor the fill takes pointer hits, so a bar laid over a button does not
    // block it.
    frame->raycastTarget = false;
    engine::ui::RectTransform* fillRect = AddRect(&frame->Owner(), "Fill", {0.0f, 0.0f});
    // The inset is negated here, so callers pass a positive number to shrink the fill within its
    // frame.
    fillRect->StretchToParent(-inset);
    auto* bar = fillRect->Owner().AddComponent<engine::ui::Image>();
    bar->color = fill;
    bar->raycastTarget = false;
    bar->type = engine::ui::ImageType::Filled;
    bar->fillMethod = engine::ui::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    // Progress is shown by writing fillAmount on the returned image, from 0 for empty to 1 for
    // full.
    bar->fillAmount = 0.0f;
    return bar;
}

} // namespace game
