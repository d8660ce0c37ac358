#pragma once
// Dresses a built level in its theme: the road's colour, the sky and fog, the ground under the
// road and the scenery beside it and beyond its end.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/content/SceneryLayout.h"
#include "game/content/ThemeData.h"

namespace engine {
class GameObject;
}

namespace game {

class ThemeArt;

/// Lives on the level maker's object, added by the theme dresser the first time a level is
/// built. SetUpTheme runs once per level build, right after the level maker laid the road and
/// placed the ending, and places everything at once: a few hundred objects at most, each two
/// renderers over meshes and materials shared with every other copy. It also tints the camera's
/// fog overlay (a haze over the scene, under every screen) with the theme's main colour and, on a
/// boss ending, dresses the boss and raises the theme's castle behind it. Dressing again first
/// removes the previous dress.
class ThemeSetUpController : public engine::Component {
public:
    /// Scenery keeps this far from the road's edge, beyond its own footprint.
    static constexpr float SCENERY_CLEARANCE = 1.0f;
    /// The ground under the road lies this deep (the road's top is y = 0).
    static constexpr float UNDER_ROAD_DEPTH = -5.0f;
    /// The least forward spacing of scenery rows: a theme asking for none would never finish.
    static constexpr float MIN_Z_DISTANCE = SceneryLayout::MIN_Z_DISTANCE;

    void Init(std::shared_ptr<ThemeArt> art, std::shared_ptr<engine::Material> roadMaterial);

    /// Loads the theme of `level` ("LevelThemeData/Theme_data_<index>") and applies it over a
    /// road `levelLength` long; a missing or unreadable theme leaves the scene as it is and
    /// returns false.
    bool SetUpTheme(int level, float levelLength);
    /// Applies `data` as the theme of `level` (scenery placement repeats for the same level);
    /// placement numbers beyond SceneryLayout::MAX_THEME_VALUE are clamped with one error.
    void ApplyTheme(const ThemeData& data, int themeIndex, int level, float levelLength);

    /// The theme's boss for `level`: its first boss on the theme's first boss level (the first
    /// half of its levels), its second boss on the other. Logs "Get boss " + level mod 6, then
    /// "Return First Boss" or "Return Second Boss". A template path; empty without a theme.
    std::string GetBossPrefab(int level) const;
    /// The theme's first castle (a template path).
    const std::string& GetCastlePrefab() const { return _themeData._firstBossCastle; }
    /// The icons of this theme and the next (pictures drawn from their SVG sources); null when a
    /// theme names none or its picture is missing (logged once).
    std::shared_ptr<const engine::Image> GetCurrentThemeTexture() const;
    std::shared_ptr<const engine::Image> GetNextThemeTexture() const;

    /// Share of the fog overlay's colour at the top of the screen; it fades out downwards.
    static constexpr float FOG_OVERLAY_ALPHA = 0.2f;
    /// The fog overlay's canvas order: under every screen's canvas.
    static constexpr int FOG_OVERLAY_ORDER = -50;
    /// The castle stands this far behind the boss.
    static constexpr float CASTLE_BEHIND_BOSS = 16.0f;

    int GetThemeIndex() const { return _themeIndex; }
    const ThemeData& GetThemeData() const { return _themeData; }
    /// The scenery copies placed by the last dress, rows first, then the large pieces beyond
    /// the road's end.
    std::vector<engine::GameObject*> GetScenery() const;
    engine::GameObject* GetUnderRoadObject() const { return _underRoad.Get(); }
    /// The full-screen overlay tinted with the theme's main colour; null before the first dress.
    engine::ui::Image* GetCameraFogEffect() const { return _cameraFogEffect.Get(); }
    /// The boss dress and the castle of the last dress; null on levels without a boss ending.
    engine::GameObject* GetBossDress() const { return _bossDress.Get(); }
    engine::GameObject* GetCastle() const { return _castle.Get(); }

    /// "#RRGGBB" (or "RRGGBB") into a colour; false and `out` untouched for anything else.
    static bool ParseColor(const std::string& text, engine::Color& out);

private:
    void ClearDress();
    void SetSky(const engine::Color& sky);
    void PlaceUnderRoadObject(float levelLength);
    void PlaceScenery(int level, float levelLength);
    void TintFogOverlay(const engine::Color& color);
    void DressBoss(int level);
    engine::GameObject* PlaceOne(const std::string& kind, const glm::vec3& position, const glm::vec3& scale,
                                 float yawDegrees, float minAbsX);
    engine::Color ThemeColor(const std::string& text, const engine::Color& fallback, const char* what) const;

    std::shared_ptr<ThemeArt> _art;
    std::shared_ptr<engine::Material> _mainRoadMaterial;
    ThemeData _themeData;
    int _themeIndex = -1;
    int _currentLevel = 0;
    float _currentDistance = 0.0f;
    std::shared_ptr<engine::Material> _darkMaterial;
    std::shared_ptr<engine::Material> _lightMaterial;

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::GameObject> _underRoad;
    std::vector<engine::Ref<engine::GameObject>> _scenery;
    engine::Ref<engine::ui::Image> _cameraFogEffect;
    engine::Ref<engine::GameObject> _bossDress;
    engine::Ref<engine::GameObject> _castle;
};

} // namespace game
