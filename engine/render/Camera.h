#pragma once
// A perspective camera component: what the renderer draws from and what screen rays start at.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace engine {

/// The camera looks along its object's +z axis (the engine's forward). The renderer draws the
/// enabled camera with the highest depth as the main camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClip = 0.3f;     ///< world units
    float farClip = 1000.0f;   ///< world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                 ///< higher draws later / wins as the main camera
    uint32_t cullingMask = 0xFFFFFFFFu; ///< layers this camera draws

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// World point to screen pixels (origin bottom-left) and depth in world units in z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;
    /// Ray from the camera through a screen pixel (origin bottom-left): origin and unit direction.
    void ScreenPointToRay(const glm::vec2& pixel, int screenWidth, int screenHeight, glm::vec3& origin,
                          glm::vec3& direction) const;

    /// Cameras register with the render system while they run, so finding the main camera
    /// does not walk the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class RenderList;
    int _renderSlot = -1;
};

} // namespace engine
