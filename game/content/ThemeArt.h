#pragma once
// The meshes every theme's scenery and under-road ground share, made in code once per game
// content registration: each scenery kind is a dark part and a light part, so one kind draws in
// two instanced batches per theme however many copies stand along the road.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

/// A scenery kind's two parts, each standing on y = 0 and roughly 2 to 10 units tall.
struct SceneryMeshes {
    std::shared_ptr<engine::Mesh> dark;
    std::shared_ptr<engine::Mesh> light;
};

/// The scenery kinds ("Tree", "Pine", "Rock", "Building", "Cactus", "Crystal", "Iceberg"), the
/// ground plane laid under the road and the materials per colour (made on first use, then
/// shared by every copy of every level in the runtime).
class ThemeArt {
public:
    ThemeArt();

    /// The parts of a kind; null for a kind the art does not know.
    const SceneryMeshes* FindScenery(const std::string& kind) const;
    /// A one-unit square in the XZ plane facing +y, stretched under the road by its transform.
    const std::shared_ptr<engine::Mesh>& GroundPlane() const { return _groundPlane; }
    /// The ground's colour ("Sea", "Lava", "Sand", "Ice"); false for an unknown ground.
    static bool GroundColor(const std::string& ground, engine::Color& out);
    /// The road surface's pattern ("Planks", "Tiles", "Cracks"), a strip that varies across
    /// the road only, because segments stretch their surface along it; null for "Plain" and for
    /// a pattern the art does not know (`known` tells which).
    std::shared_ptr<engine::Image> RoadPattern(const std::string& pattern, bool* known = nullptr);
    /// A white picture whose alpha fades from 1 at the top to 0 halfway down: the camera's fog
    /// overlay, tinted by each theme's main colour.
    const std::shared_ptr<engine::Image>& FogGradient();
    /// One toon material per colour (unlit for glowing grounds), shared from the second call on.
    std::shared_ptr<engine::Material> MaterialFor(const engine::Color& color, bool unlit = false);

private:
    std::map<std::string, SceneryMeshes> _scenery;
    std::shared_ptr<engine::Mesh> _groundPlane;
    std::map<std::string, std::shared_ptr<engine::Image>> _patterns;
    std::map<std::pair<uint32_t, bool>, std::shared_ptr<engine::Material>> _materials;
    std::shared_ptr<engine::Image> _fogGradient;
};

} // namespace game
