/*
 * Builds view and projection matrices from the object's transform and the lens fields, and uses
 * them both ways: world point to pixel, and pixel back to a world ray. Both conversions multiply
 * the same two matrices, so a change to either matrix carries over to both.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::vec3 eye = t.Position();
    // The world is left-handed like the game's authoring tools: +x right, +y up, +z forward.
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The NO variant maps the near and far planes to depths -1 and 1, as OpenGL expects;
    // ScreenPointToRay relies on those values.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
    float aspect =
        screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
    glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
    // w is the distance along the camera's forward axis. It is 0 level with the eye, where the
    // division below has no result, and negative behind the camera.
    if (clip.w == 0.0f)
        return {0, 0, 0};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screenWidth),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screenHeight), clip.w};
}

void Camera::ScreenPointToRay(const glm::vec2& pixel, int screenWidth, int screenHeight, glm::vec3& origin,
                              glm::vec3& direction) const {
    float aspect =
        screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
    glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    // Pixel 810 of 1080 becomes 0.75, then 0.5 on the -1 to 1 range.
    float nx = pixel.x / static_cast<float>(screenWidth) * 2.0f - 1.0f;
    float ny = pixel.y / static_cast<float>(screenHeight) * 2.0f - 1.0f;
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    // Dividing by w undoes the perspective. The ray starts on the near plane, not at the eye.
    origin = glm::vec3(nearP) / nearP.w;
    direction = glm::normalize(glm::vec3(farP) / farP.w - origin);
}

void Camera::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Register(this);
}

void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Unregister(this);
}

} // namespace engine
