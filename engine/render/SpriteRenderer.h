#pragma once
// A textured rectangle in the world: signs, icons, flat effects; optionally facing the camera.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/image/Image.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Sprites with the same picture are drawn together in one instanced draw, after the opaque
/// scene, alpha-blended. The rectangle lies in the object's XY plane facing -z (towards a camera
/// looking down +z) unless `billboard` turns it to face the camera every frame.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Image> picture) : sprite(std::move(picture)) {}

    /// The picture; null draws a plain rectangle of `color`.
    std::shared_ptr<Image> sprite;
    Color color = Color::White();
    /// Size in world units before the object's scale.
    glm::vec2 size{1.0f, 1.0f};
    /// Point of the rectangle at the object's position: (0, 0) bottom-left, (1, 1) top-right.
    glm::vec2 pivot{0.5f, 0.5f};
    bool billboard = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class RenderList;
    int _renderSlot = -1;
};

} // namespace engine
