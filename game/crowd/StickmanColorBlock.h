#pragma once
// The crowd's colour as one set of per-renderer overrides ("_Color", "_HColor", "_SColor"),
// handed to every body's renderer so that no body touches the shared stickman material.

#include "engine/core/Color.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace game {

class SingleStickmanController;

/// Plain colours, copied into a renderer when given to it: a renderer keeps the colours of the
/// set it was last given, whatever happens to the set afterwards.
struct StickmanColorBlock {
    engine::Color color = engine::Color::White();     ///< "_Color", the main colour
    engine::Color highlight = engine::Color::White(); ///< "_HColor", the lit side
    engine::Color shadow = engine::Color::White();    ///< "_SColor", the shadow side

    /// The three colours of `material` under their shader names.
    static StickmanColorBlock FromMaterial(const engine::Material& material);
    /// Writes the three overrides into `renderer`; its material is left as it is.
    void ApplyTo(engine::MeshRenderer& renderer) const;
    /// Gives the set to a body's renderer; a body without a renderer is skipped.
    void ApplyTo(SingleStickmanController& body) const;
};

} // namespace game
