#pragma once
// The scene's sun: its object's forward axis is the direction the light's rays travel.

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace engine {

/// While one runs, the renderer takes the light direction from it (the last one enabled wins)
/// instead of RenderSettings::lightDirection, so a scene can aim the sun by rotating an object.
class DirectionalLight : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class RenderList;
    int _renderSlot = -1;
};

} // namespace engine
