/*
 * Registers the light with the render system while enabled; without a render system both hooks do
 * nothing.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void DirectionalLight::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Register(this);
}

void DirectionalLight::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Unregister(this);
}

} // namespace engine
