#pragma once
// Free functions that build the usual UI objects (canvas, panel, image, label, button, shield).

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace engine::ui {

class Button;
class Image;
class RectTransform;
class Text;

/// A root canvas (its own RectTransform, ScaleWithScreenSize at 1080 x 1920) in the scene being
/// built, or the active scene.
GameObject* CreateCanvas(World& world, const std::string& name, int sortingOrder = 0);
/// A child UI object with a rectangle of `size` canvas units at `position` from `anchor`
/// (the pivot is at the anchor, so (0, 1) puts the object's top-left corner at the parent's).
RectTransform* CreateRect(GameObject& parent, const std::string& name, glm::vec2 size,
                          glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f});
Image* CreateImage(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                   Color color = Color::White());
/// A centred label; it takes no pointers.
Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                 glm::vec2 size, glm::vec2 position = {0, 0}, Color color = Color::White());
/// An image with a button and, when `label` is not empty, a child label stretched over it.
Button* CreateButton(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                     Color color = Color::White(), const std::string& label = {}, int fontSize = 48,
                     Color labelColor = Color::Black());
/// A full-parent image that takes every pointer (an input-blocking shield); `overhang` canvas
/// units beyond each side hide the edges while a popup scales in.
Image* CreateInputBlocker(GameObject& parent, const std::string& name = "Shield",
                          Color color = Color::Clear(), float overhang = 2.0f);

} // namespace engine::ui
