#pragma once
// The crowd colours the colour wheel offers: one toon material per colour.

#include <memory>
#include <vector>

#include "engine/render/Material.h"

namespace game {

/// Twelve materials, blue first (the colour of a fresh save). Each has its main colour, a
/// lighter highlight for the lit side and a darker shadow colour.
std::vector<std::shared_ptr<engine::Material>> CreateCrowdColorMaterials();

} // namespace game
