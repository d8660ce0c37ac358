#pragma once
// Scene-wide look: linear fog, the directional light and a full-screen tint.

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

/// Owned by the RenderSystem; themes set the fog colour here and the background colour on the
/// main camera. Copied into every frame description, so a change shows from the next frame.
struct RenderSettings {
    bool fogEnabled = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 30.0f; ///< world units from the camera where fog begins
    float fogEnd = 120.0f;  ///< world units where fog hides everything

    /// The one directional light: the direction its rays travel (need not be unit length).
    glm::vec3 lightDirection{0.35f, -0.8f, 0.45f};

    /// A colour laid over the whole view (fades, the horror tint); alpha 0 draws nothing.
    Color screenTint = Color::Clear();
    /// The tint covers the user interface too (a fade) instead of only the scene (a mood).
    bool tintOverUi = false;

    /// Clear colour when no camera is enabled.
    Color backgroundWithoutCamera = Color::Black();
};

} // namespace engine
