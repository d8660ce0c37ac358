/*
 * Turns a level's theme data into a dressed scene. SetUpTheme picks and loads the theme resource,
 * and ApplyTheme clears the last dress, stores a bounded copy of the data, then paints sky and
 * road, places ground and scenery, tints the haze and dresses the boss. These steps share
 * `_themeData`, the two object materials and `_root`, so that state must be set before the helpers
 * run. Ground, scenery and castle hang under `_root` and go with it; the boss's headgear hangs on
 * the boss and is tracked apart, while the fog overlay outlives a change of theme.
 */
#include "game/content/ThemeSetUpController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/RoadArt.h"
#include "game/content/SceneryLayout.h"
#include "game/content/ThemeArt.h"
#include "game/content/ThemeBossLook.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/level/LevelTheme.h"
#include "game/progression/GamePictures.h"

namespace game {

namespace {

// The ground reaches this far around the road on every side, so its edge hides in the fog.
constexpr float GROUND_MARGIN = 400.0f;
// The boss figure's pieces the dress fits and recolours (built with the boss ending).
constexpr const char* BOSS_MODEL = "BossModel";
// The dress finds the boss's pieces by these exact names. A name that no longer matches raises no
// error: without the figure the search covers the whole boss, and without the head the headgear
// stays at the boss's origin.
constexpr const char* BOSS_FIGURE = "BossFigure";
constexpr const char* BOSS_HEAD = "BossHead";
constexpr const char* BOSS_SWORD = "BossSword";
constexpr float DRESS_HEAD_RADIUS = 0.7f;
constexpr float FOG_START = 25.0f;
constexpr float FOG_END = 100.0f;

// The widest a kind's two parts reach from their standing point, on the ground plane.
float FootprintRadius(const SceneryMeshes& meshes) {
    // Takes the farther side of the bounds on both axes and measures to that corner, so the circle
    // holds the piece at whatever yaw it gets. Bounds of x -1 to 2 and z -3 to 1 give hypot(2, 3),
    // about 3.6. A missing part is skipped, and with both missing the radius is 0.
    float radius = 0.0f;
    for (const auto& mesh : {meshes.dark, meshes.light}) {
        if (!mesh)
            continue;
        const engine::Bounds& b = mesh->GetBounds();
        radius = std::max({radius, std::hypot(std::max(-b.min.x, b.max.x), std::max(-b.min.z, b.max.z))});
    }
    return radius;
}

} // namespace

// Must run before a theme is applied. Either pointer may be null: without art no ground or scenery
// is placed, and without a road material the road and the arena floor keep their colours.
void ThemeSetUpController::Init(std::shared_ptr<ThemeArt> art, std::shared_ptr<engine::Material> roadMaterial) {
    _art = std::move(art);
    _mainRoadMaterial = std::move(roadMaterial);
}

bool ThemeSetUpController::ParseColor(const std::string& text, engine::Color& out) {
    return SceneryLayout::ParseColor(text, out);
}

engine::Color ThemeSetUpController::ThemeColor(const std::string& text, const engine::Color& fallback,
                                               const char* what) const {
    engine::Color color = fallback;
    // ParseColor leaves `color` alone when it fails, so the fallback set above survives and is
    // returned. The error names `_themeData`, which therefore has to hold the new theme before
    // colours are read.
    if (!ParseColor(text, color))
        engine::Log::Error("Theme '" + _themeData._name + "': " + what + " '" + text +
                           "' is not a #RRGGBB colour; the default is used");
    return color;
}

// Both failures return before ApplyTheme, so the previous dress, if there is one, stays complete
// instead of being cleared with nothing to replace it.
bool ThemeSetUpController::SetUpTheme(int level, float levelLength) {
    const int index = LevelTheme::ThemeIndex(level);
    const std::string path = GameConstants::THEME_DATA_PATH + std::to_string(index);
    std::optional<nlohmann::json> json = GetRuntime().GetResources().LoadJson(path);
    if (!json.has_value()) {
        engine::Log::Error("No theme resource '" + path + "'; level " + std::to_string(level) +
                           " keeps its authored look");
        return false;
    }
    ThemeData data;
    if (!engine::ReadJson(*json, data, path)) {
        engine::Log::Error("Theme resource '" + path + "' cannot be read; level " + std::to_string(level) +
                           " keeps its authored look");
        return false;
    }
    engine::Log::Info("load Theme " + data._name + "/" + path);
    ApplyTheme(data, index, level, levelLength);
    return true;
}

void ThemeSetUpController::ApplyTheme(const ThemeData& data, int themeIndex, int level, float levelLength) {
    // The old dress goes first, while `_root` and `_bossDress` still point at it; once they are
    // overwritten nothing here could destroy it.
    ClearDress();
    std::vector<std::string> clamped;
    // Placement works from this bounded copy, while the colour and road pattern texts are read
    // from `data`. `clamped` collects the names of the fields that were cut, which are joined into
    // one error.
    _themeData = SceneryLayout::Bounded(data, clamped);
    if (!clamped.empty()) {
        std::string names;
        for (const std::string& name : clamped)
            names += (names.empty() ? "" : ", ") + name;
        engine::Log::Error("Theme '" + data._name + "': " + names + " beyond +/-" +
                           std::to_string(static_cast<int>(SceneryLayout::MAX_THEME_VALUE)) +
                           " world units; clamped");
    }
    _themeIndex = themeIndex;
    _currentLevel = level;
    _currentDistance = 0.0f;

    engine::GameObject& self = Owner();
    // One parent for ground, scenery and castle, so destroying it takes them down together. It
    // sits under this object, so local positions count from the level maker.
    engine::GameObject* root = GetWorld().CreateGameObject("ThemeDress", self.GetScene());
    root->GetTransform().SetParent(&self.GetTransform(), false);
    _root = root;

    const engine::Color sky = ThemeColor(data._themeSubColor, engine::Color::FromHex(0x87CEEB), "sky colour");
    SetSky(sky);
    if (_mainRoadMaterial) {
        const engine::Color road = ThemeColor(data._roadColor, engine::Color::FromHex(0xB8BCC8), "road colour");
        _mainRoadMaterial->SetColor(engine::ColorProperty::Main, road);
        // The shadow is the road at 72% brightness. The extra 0.28 goes to alpha alone, which the
        // scaling would otherwise lower: an opaque road keeps 0.72 + 0.28 = 1.
        _mainRoadMaterial->SetColor(engine::ColorProperty::Shadow, road * 0.72f + engine::Color(0, 0, 0, 0.28f));
        if (_art) {
            bool known = true;
            _mainRoadMaterial->texture = _art->RoadPattern(data._roadPattern, &known);
            if (!known)
                engine::Log::Error("Theme '" + data._name + "': unknown road pattern '" + data._roadPattern +
                                   "'; the road is plain");
        }
    }
    if (_art) {
        _darkMaterial = _art->MaterialFor(
            ThemeColor(data._objectDarkColor, engine::Color::FromHex(0x3A5A2A), "dark object colour"));
        _lightMaterial = _art->MaterialFor(
            ThemeColor(data._objectLightColor, engine::Color::FromHex(0x7BC24A), "light object colour"));
        PlaceUnderRoadObject(levelLength);
        PlaceScenery(level, levelLength);
    }
    TintFogOverlay(ThemeColor(data._themeMainColor, engine::Color::White(), "main colour"));
    // Comes last because it copies the road material's fresh colours to the arena floor and hangs
    // the castle under `_root`.
    DressBoss(level);
}

std::string ThemeSetUpController::GetBossPrefab(int level) const {
    const int perTheme = std::max(GameConstants::LEVELS_PER_THEME(), 1);
    engine::Log::Info("Get boss " + std::to_string(((level % perTheme) + perTheme) % perTheme));
    // A theme's levels hold two boss levels (every third of six): the first meets the first boss.
    const int place = ((level - 1) % perTheme + perTheme) % perTheme;
    // Levels count from 1, so one is taken off before the remainder, and adding perTheme keeps it
    // from going negative. With six levels a theme, levels 1 to 3 give places 0 to 2 and the first
    // boss, levels 4 to 6 give 3 to 5 and the second, and level 7 starts again at 0. The number
    // logged above is the plain remainder, so level 6 logs 0 though its place is 5.
    if (place < perTheme / 2) {
        engine::Log::Info("Return First Boss");
        return _themeData._firstBoss;
    }
    engine::Log::Info("Return Second Boss");
    return _themeData._secondBoss;
}

std::shared_ptr<const engine::Image> ThemeSetUpController::GetCurrentThemeTexture() const {
    return GamePictures::Load(_themeData._themeIcon);
}

std::shared_ptr<const engine::Image> ThemeSetUpController::GetNextThemeTexture() const {
    return GamePictures::Load(_themeData._nextThemeIcon);
}

void ThemeSetUpController::TintFogOverlay(const engine::Color& color) {
    // Built on first use and kept outside `_root`, so ClearDress leaves it and later themes change
    // its colour alone.
    engine::ui::Image* fog = _cameraFogEffect.Get();
    if (fog == nullptr) {
        // Its own canvas in the gameplay scene, below every screen: a haze over the world only.
        engine::GameObject* canvas = GetWorld().CreateGameObject("CameraFogEffect", Owner().GetScene());
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = FOG_OVERLAY_ORDER;
        engine::GameObject* go = GetWorld().CreateGameObject("Fog", Owner().GetScene());
        go->GetTransform().SetParent(&canvas->GetTransform(), false);
        go->AddComponent<engine::ui::RectTransform>()->StretchToParent(0.0f);
        fog = go->AddComponent<engine::ui::Image>();
        fog->raycastTarget = false;
        if (_art)
            fog->sprite = engine::ui::Sprite::FromImage(_art->FogGradient(), "FogGradient");
        _cameraFogEffect = fog;
    }
    fog->color = engine::Color(color.r, color.g, color.b, FOG_OVERLAY_ALPHA);
}

void ThemeSetUpController::DressBoss(int level) {
    auto* ending = Owner().GetComponentInChildren<EndLevelBoss>(true);
    engine::GameObject* boss = ending != nullptr ? ending->_boss.Get() : nullptr;
    if (boss == nullptr)
        return;
    engine::Resources& resources = GetRuntime().GetResources();
    const std::string dressPath = GetBossPrefab(level);
    if (!dressPath.empty()) {
        engine::GameObject* dress = resources.Instantiate(dressPath, &boss->GetTransform());
        if (dress != nullptr) {
            _bossDress = dress;
            // The headgear is drawn for a head of DRESS_HEAD_RADIUS whose top is HEAD_TOP high;
            // it hangs on this boss's head, fitted to its size, so it follows his poses (the
            // charge, the chop, the fall) whatever pose he is built in.
            engine::Transform* model = boss->GetTransform().Find(BOSS_MODEL);
            engine::Transform* figure = model != nullptr ? model->Find(BOSS_FIGURE) : nullptr;
            engine::GameObject& body = figure != nullptr ? figure->Owner() : *boss;
            engine::MeshRenderer* head = nullptr;
            for (auto* renderer : body.GetComponentsInChildren<engine::MeshRenderer>(true))
                if (renderer->Owner().Name() == BOSS_HEAD && renderer->GetMesh())
                    head = renderer;
            if (head != nullptr) {
                // The mesh is taken as centred on its origin, so its top is its radius. A radius
                // of 0.35 gives a fit of 0.5, half the size the headgear is drawn at.
                const float radius = head->GetMesh()->GetBounds().max.y;
                const float fit = radius / DRESS_HEAD_RADIUS;
                dress->GetTransform().SetParent(&head->Owner().GetTransform(), false);
                // After scaling, the point HEAD_TOP high in the headgear lies at fit * HEAD_TOP,
                // so this offset brings it to the top of the head whatever the fit.
                dress->GetTransform().SetLocalPosition({0.0f, radius - fit * ThemeBossLook::HEAD_TOP, 0.0f});
                dress->GetTransform().SetLocalScale(glm::vec3(fit));
            } else {
                dress->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            }
            if (auto* look = dress->GetComponent<ThemeBossLook>())
                for (auto* renderer : body.GetComponentsInChildren<engine::MeshRenderer>(true)) {
                    // The figure's own pieces: skin and sword, not the headgear just put on.
                    if (renderer->Owner().GetTransform().IsChildOf(dress->GetTransform()))
                        continue;
                    const std::string& name = renderer->Owner().Name();
                    const bool blade = name == BOSS_SWORD;
                    const std::shared_ptr<engine::Material>& material = renderer->GetMaterial();
                    if (!material)
                        continue;
                    const engine::Color c = blade ? look->bladeColor : look->bodyColor;
                    // The material is changed in place, so anything else drawing with it takes the
                    // colour too. The shadow goes 40% of the way to black: a channel of 0.5
                    // becomes 0.3.
                    material->SetColor(engine::ColorProperty::Main, c);
                    material->SetColor(engine::ColorProperty::Shadow, engine::Color::Lerp(c, engine::Color::Black(), 0.4f));
                }
        }
    }
    // The arena's floor is paved like the theme's road.
    if (_mainRoadMaterial)
        for (auto* renderer : ending->Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->Owner().Name() == "BossFloor" && renderer->GetMaterial()) {
                // Read back from the road material rather than from the theme, so the floor
                // matches the road even when a fallback colour was used.
                const engine::Color road = _mainRoadMaterial->GetColor(engine::ColorProperty::Main);
                renderer->GetMaterial()->SetColor(engine::ColorProperty::Main, road);
                renderer->GetMaterial()->SetColor(engine::ColorProperty::Shadow,
                                                  _mainRoadMaterial->GetColor(engine::ColorProperty::Shadow));
            }
    const std::string& castlePath = GetCastlePrefab();
    if (!castlePath.empty() && _root.Get() != nullptr) {
        engine::GameObject* castle = resources.Instantiate(castlePath, &_root.Get()->GetTransform());
        if (castle != nullptr) {
            // Set in world space, because the castle's parent is the dress root and not the boss.
            castle->GetTransform().SetPosition(boss->GetTransform().Position() +
                                               glm::vec3(0.0f, 0.0f, CASTLE_BEHIND_BOSS));
            _castle = castle;
        }
    }
}

void ThemeSetUpController::ClearDress() {
    // The ground and the scenery are children of the root, so their references are just dropped.
    // Resetting them at once keeps the getters from handing out pieces of the old dress.
    if (engine::GameObject* root = _root.Get())
        GetWorld().Destroy(root);
    _root.Reset();
    if (engine::GameObject* dress = _bossDress.Get())
        GetWorld().Destroy(dress);
    _bossDress.Reset();
    _castle.Reset(); // it stood under the dress's root
    _underRoad.Reset();
    _scenery.clear();
}

void ThemeSetUpController::SetSky(const engine::Color& sky) {
    engine::RenderSystem* render = engine::RenderSystem::Find(GetRuntime());
    if (render == nullptr)
        return; // a runtime without rendering has no sky to paint
    engine::RenderSettings& settings = render->Settings();
    settings.fogEnabled = true;
    settings.fogColor = sky;
    // Near enough that the far road and the ground melt into the sky below the horizon, which
    // the home screen's steep shot never shows.
    settings.fogStart = FOG_START;
    settings.fogEnd = FOG_END;
    settings.backgroundWithoutCamera = sky;
    // A level starts in the normal theme, whatever mood the last one ended in.
    settings.screenTint = engine::Color::Clear();
    engine::Camera* camera = render->MainCamera();
    if (camera == nullptr)
        camera = GetWorld().FindObjectOfType<engine::Camera>();
    if (camera != nullptr)
        camera->backgroundColor = sky;
}

void ThemeSetUpController::PlaceUnderRoadObject(float levelLength) {
    if (_themeData._underRoadObject.empty())
        return;
    engine::Color color;
    if (!ThemeArt::GroundColor(_themeData._underRoadObject, color)) {
        engine::Log::Error("Theme '" + _themeData._name + "': unknown ground '" + _themeData._underRoadObject + "'");
        return;
    }
    engine::GameObject* ground = GetWorld().CreateGameObject(_themeData._underRoadObject, Owner().GetScene());
    ground->GetTransform().SetParent(&_root.Get()->GetTransform(), false);
    // For a road 200 long the length is 200 + 800 = 1000 and the centre lies at z = 100, so a unit
    // plane runs from -400 to 600, the margin past both ends.
    const float length = std::max(levelLength, 0.0f) + 2.0f * GROUND_MARGIN;
    ground->GetTransform().SetLocalPosition({0.0f, UNDER_ROAD_DEPTH, levelLength * 0.5f});
    ground->GetTransform().SetLocalScale({2.0f * GROUND_MARGIN, 1.0f, length});
    // Lava glows: it ignores the sun so its shadow side never dulls it.
    const bool glows = _themeData._underRoadObject == "Lava";
    ground->AddComponent<engine::MeshRenderer>(_art->GroundPlane(), _art->MaterialFor(color, glows));
    _underRoad = ground;
}

void ThemeSetUpController::PlaceScenery(int level, float levelLength) {
    const float roadEdge = RoadMeasures::ROAD_WIDTH * 0.5f + RoadMeasures::RAIL_WIDTH + SCENERY_CLEARANCE;
    for (const SceneryPlacement& piece : SceneryLayout::Plan(_themeData, level, levelLength)) {
        PlaceOne(piece.kind, piece.position, piece.scale, piece.yawDegrees, roadEdge);
        _currentDistance = std::max(_currentDistance, piece.position.z);
    }
}

engine::GameObject* ThemeSetUpController::PlaceOne(const std::string& kind, const glm::vec3& position,
                                                   const glm::vec3& scale, float yawDegrees, float minAbsX) {
    const SceneryMeshes* meshes = _art->FindScenery(kind);
    if (meshes == nullptr) {
        engine::Log::Error("Theme '" + _themeData._name + "': unknown scenery '" + kind + "'");
        return nullptr;
    }
    glm::vec3 p = position;
    // Push the piece out until its widest part clears the road and its rails.
    const float clear = minAbsX + FootprintRadius(*meshes) * std::max(std::abs(scale.x), std::abs(scale.z));
    // With `minAbsX` 8, a radius of 2 and a scale of 1.5 the piece must stand at least 11 out, so
    // x = -6 becomes -11. A piece at exactly 0 goes to the positive side. Height plays no part,
    // and negative scales count by size.
    if (std::abs(p.x) < clear)
        p.x = p.x < 0.0f ? -clear : clear;

    engine::GameObject* go = GetWorld().CreateGameObject(kind, Owner().GetScene());
    engine::Transform& t = go->GetTransform();
    t.SetParent(&_root.Get()->GetTransform(), false);
    t.SetLocalPosition(p);
    t.SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    t.SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(meshes->dark, _darkMaterial);
    go->AddComponent<engine::MeshRenderer>(meshes->light, _lightMaterial);
    _scenery.emplace_back(go);
    return go;
}

std::vector<engine::GameObject*> ThemeSetUpController::GetScenery() const {
    std::vector<engine::GameObject*> out;
    out.reserve(_scenery.size());
    // Pieces destroyed since the dress are left out, so the result can be shorter than `_scenery`.
    // The pointers are borrowed and go stale once the dress is cleared.
    for (const auto& piece : _scenery)
        if (engine::GameObject* go = piece.Get())
            out.push_back(go);
    return out;
}

} // namespace game
