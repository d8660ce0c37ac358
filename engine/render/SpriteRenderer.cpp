/*
 * Keeps the sprite listed with the runtime's render system while it is enabled; without such a
 * system both calls do nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Register(this);
}

void SpriteRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Unregister(this);
}

} // namespace engine
