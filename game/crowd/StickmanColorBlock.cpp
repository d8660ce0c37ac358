/*
 * Reads three colours from a material and writes them to renderers as overrides; the body overload
 * finds the body's renderer and passes it to the renderer overload.
 */
#include "game/crowd/StickmanColorBlock.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/crowd/SingleStickmanController.h"

namespace game {

// The property names here and the ColorProperty values in ApplyTo must stay paired.
StickmanColorBlock StickmanColorBlock::FromMaterial(const engine::Material& material) {
    StickmanColorBlock block;
    block.color = material.GetColor("_Color");
    block.highlight = material.GetColor("_HColor");
    block.shadow = material.GetColor("_SColor");
    return block;
}

void StickmanColorBlock::ApplyTo(engine::MeshRenderer& renderer) const {
    renderer.SetColor(engine::ColorProperty::Main, color);
    renderer.SetColor(engine::ColorProperty::Highlight, highlight);
    renderer.SetColor(engine::ColorProperty::Shadow, shadow);
}

void StickmanColorBlock::ApplyTo(SingleStickmanController& body) const {
    if (engine::MeshRenderer* renderer = body.GetMeshRenderer())
        ApplyTo(*renderer);
}

} // namespace game
