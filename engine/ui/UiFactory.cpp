/*
 * Builds UI objects by stacking helpers: images and labels start from CreateRect, and buttons and
 * input blockers start from CreateImage. CreateRect does the shared work of creating the object,
 * parenting it and placing its rectangle. The others add their component and settings, and return
 * that component rather than the object.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

GameObject* CreateCanvas(World& world, const std::string& name, int sortingOrder) {
    GameObject* go = world.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

RectTransform* CreateRect(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                          glm::vec2 anchor) {
    // Passing the parent's scene keeps the child in it, whichever scene is active.
    GameObject* go = parent.GetWorld().CreateGameObject(name, parent.GetScene());
    go->GetTransform().SetParent(&parent.GetTransform(), false);
    go->SetLayer(parent.Layer());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    // Pivot and anchor coincide, so position is the gap between matching corners: anchor (1, 1)
    // with position (-20, -30) puts the top-right corner 20 left of and 30 below the parent's.
    rect->pivot = anchor;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

Image* CreateImage(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                   Color color) {
    auto* image = CreateRect(parent, name, size, position)->Owner().AddComponent<Image>();
    image->color = color;
    return image;
}

Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                 glm::vec2 size, glm::vec2 position, Color color) {
    auto* label = CreateRect(parent, name, size, position)->Owner().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    // Text starts as UpperLeft, so centring has to be asked for.
    label->alignment = TextAnchor::MiddleCenter;
    return label;
}

Button* CreateButton(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                     Color color, const std::string& label, int fontSize, Color labelColor) {
    Image* image = CreateImage(parent, name, size, position, color);
    auto* button = image->Owner().AddComponent<Button>();
    button->targetGraphic = image;
    if (!label.empty()) {
        Text* text = CreateText(image->Owner(), name + " Label", label, fontSize, {0, 0}, {0, 0}, labelColor);
        // Replaces the zero size given above; with its anchors at the button's corners, the label
        // follows later changes of the button's size.
        text->GetRectTransform()->StretchToParent();
    }
    return button;
}

Image* CreateInputBlocker(GameObject& parent, const std::string& name, Color color, float overhang) {
    Image* image = CreateImage(parent, name, {0, 0}, {0, 0}, color);
    // An overhang of 2 on a 1080 x 1920 parent covers 1084 x 1924.
    image->GetRectTransform()->StretchToParent(overhang);
    image->raycastTarget = true;
    return image;
}

} // namespace engine::ui
