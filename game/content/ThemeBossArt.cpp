/*
 * Builds the boss dresses and castles as game object trees out of simple shapes. Each factory
 * makes a root in the runtime's world and calls Part once per colour, which merges the shapes of
 * that colour into one mesh on a child. Dresses start with Dress, which stores the body and blade
 * colours on the root, and measure heights from H; castles stand on y = 0 and end with Banner. The
 * two tables at the end pair template paths with factories, and both registration and the path
 * lists read them, so the two cannot drift apart.
 */
#include "game/content/ThemeBossArt.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ThemeBossLook.h"
#include "game/crowd/StickmanSkinController.h"

namespace game {

namespace {

using engine::Color;
using engine::shapes::MeshPart;
using Parts = std::vector<MeshPart>;

// Rolls about z, the axis the boss faces along, so a positive angle tips an upright shape towards
// -x. Scale acts before the roll and the move last.
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f), float rollDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(rollDegrees), {0, 0, 1});
    return glm::scale(m, scale);
}

// Makes a new material on each call, so recolouring one part leaves the others alone. The shadow
// goes 35% of the way to black: a channel of 0.8 becomes 0.52.
std::shared_ptr<engine::Material> Paint(const char* name, Color color, bool glows = false) {
    auto m = std::make_shared<engine::Material>(name, glows ? engine::ShaderKind::Unlit : engine::ShaderKind::Toon);
    m->SetColor(engine::ColorProperty::Main, color);
    m->SetColor(engine::ColorProperty::Shadow, Color::Lerp(color, Color::Black(), 0.35f));
    return m;
}

// A child has one mesh and one material, so shapes of another colour need a Part of their own.
// Offsets are baked into the mesh and the child's own position is not set here, which lets callers
// give every shape in the parent's space.
engine::GameObject* Part(engine::World& world, engine::GameObject* parent, const char* name, const Parts& parts,
                         std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->GetTransform().SetParent(&parent->GetTransform(), false);
    go->AddComponent<engine::MeshRenderer>(engine::shapes::Combine(parts), std::move(material));
    return go;
}

// ---- Boss dresses: the head's top is at HEAD_TOP, the face looks along +z.

constexpr float H = ThemeBossLook::HEAD_TOP;

// The colours are only stored here for whoever dresses the boss; none of the headgear is painted
// from them.
engine::GameObject* Dress(engine::Runtime& rt, const char* name, Color body, Color blade) {
    engine::GameObject* root = rt.GetWorld().CreateGameObject(name);
    auto* look = root->AddComponent<ThemeBossLook>();
    look->bodyColor = body;
    look->bladeColor = blade;
    return root;
}

// With HEAD_TOP at 5, the helmet is centred at y = 4.45 and the plume at 5.25 and 5.05, above the
// head. Changing HEAD_TOP moves every piece together but does not resize them.
engine::GameObject* Knight(engine::Runtime& rt) {
    auto& w = rt.GetWorld();
    engine::GameObject* root = Dress(rt, "Knight", Color::FromHex(0x4E6496), Color::FromHex(0xE6ECF8));
    auto ball = engine::shapes::Sphere(1.0f, 14, 10);
    auto box = engine::shapes::Box();
    Part(w, root, "Helmet",
         {{ball, At({0, H - 0.55f, 0}, {0.78f, 0.7f, 0.78f})}, {box, At({0, H - 0.95f, 0.1f}, {1.62f, 0.18f, 1.62f})}},
         Paint("KnightSteel", Color::FromHex(0xC9D1DE)));
    Part(w, root, "Visor", {{box, At({0, H - 0.6f, 0.62f}, {1.1f, 0.14f, 0.2f})}}, Paint("KnightSlit", Color::FromHex(0x1A2030)));
    Part(w, root, "Plume",
         {{ball, At({0, H + 0.25f, -0.1f}, {0.22f, 0.45f, 0.6f})}, {ball, At({0, H + 0.05f, -0.6f}, {0.2f, 0.35f, 0.45f})}},
         Paint("KnightPlume", Color::FromHex(0xE23A3A)));
    return root;
}

// `lift` raises ring, points and gem by the same amount, so the crown stays whole at any height.
// The returned object is the gold part; the gem is its sibling under the root, so moving the crown
// alone would leave the gem behind.
engine::GameObject* Crown(engine::World& w, engine::GameObject* root, float lift, Color gold, Color gem) {
    auto ring = engine::shapes::Cylinder(0.62f, 0.45f, 18);
    auto cone = engine::shapes::Cone(0.16f, 0.55f, 8);
    Parts points{{ring, At({0, H - 0.1f + lift, 0})}};
    for (int i = 0; i < 6; ++i) {
        // Points stand 60 degrees apart on a circle of 0.55, just inside the 0.62 ring. The first
        // is at the front, (0, 0.55) in x and z; the second is at about (0.48, 0.28).
        const float a = glm::radians(60.0f * i);
        points.push_back({cone, At({0.55f * std::sin(a), H + 0.1f + lift, 0.55f * std::cos(a)})});
    }
    // Gold and gem are separate parts because the gem is unlit while the gold is toon shaded.
    engine::GameObject* crown = Part(w, root, "Crown", points, Paint("CrownGold", gold));
    Part(w, root, "Gem", {{engine::shapes::Sphere(0.14f, 8, 6), At({0, H - 0.1f + lift, 0.62f})}}, Paint("CrownGem", gem, true));
    return crown;
}

// The crown is used without lift. The tusks mirror each other at x = -0.3 and 0.3 and stay
// upright, as neither is rolled.
engine::GameObject* OgreKing(engine::Runtime& rt) {
    engine::GameObject* root = Dress(rt, "OgreKing", Color::FromHex(0x4C8A23), Color::FromHex(0x8A6A4A));
    Crown(rt.GetWorld(), root, 0.0f, Color::FromHex(0xFFC83D), Color::FromHex(0xE0304A));
    auto horn = engine::shapes::Cone(0.16f, 0.5f, 8);
    Part(rt.GetWorld(), root, "Tusks",
         {{horn, At({-0.3f, H - 1.05f, 0.55f}, glm::vec3(1.0f), 0.0f)}, {horn, At({0.3f, H - 1.05f, 0.55f})}},
         Paint("OgreTusk", Color::FromHex(0xF5F0D8)));
    return root;
}

engine::GameObject* Pharaoh(engine::Runtime& rt) {
    auto& w = rt.GetWorld();
    engine::GameObject* root = Dress(rt, "Pharaoh", Color::FromHex(0xC98C4E), Color::FromHex(0xFFD23F));
    auto box = engine::shapes::Box();
    // The striped headcloth: a cap over the head falling in two lappets beside the face.
    Parts gold{{engine::shapes::Sphere(1.0f, 14, 10), At({0, H - 0.5f, -0.05f}, {0.75f, 0.62f, 0.78f})},
               {box, At({-0.62f, H - 1.25f, 0.15f}, {0.32f, 1.3f, 0.55f})},
               {box, At({0.62f, H - 1.25f, 0.15f}, {0.32f, 1.3f, 0.55f})}};
    Part(w, root, "Headcloth", gold, Paint("PharaohGold", Color::FromHex(0xF2C14E)));
    // The bands lie at y = 4.3, 4.0, 3.7 and 3.4, within the lappets, which run from 3.1 to 4.4.
    // They are 0.03 wider and deeper than the cloth, so they stand 0.015 proud on each side
    // instead of sharing its faces.
    Parts stripes;
    for (int i = 0; i < 4; ++i) {
        const float y = H - 0.7f - 0.3f * i;
        stripes.push_back({box, At({-0.62f, y, 0.15f}, {0.35f, 0.1f, 0.58f})});
        stripes.push_back({box, At({0.62f, y, 0.15f}, {0.35f, 0.1f, 0.58f})});
    }
    // One more bar across the brow, merged with the bands because it has the same colour.
    stripes.push_back({box, At({0, H - 0.55f, 0.62f}, {1.2f, 0.1f, 0.1f})});
    Part(w, root, "Stripes", stripes, Paint("PharaohBlue", Color::FromHex(0x2E5FA8)));
    Part(w, root, "Cobra", {{engine::shapes::Cone(0.14f, 0.5f, 8), At({0, H - 0.3f, 0.7f})}},
         Paint("PharaohCobra", Color::FromHex(0xFFD23F)));
    return root;
}

// The crown is raised by half its height so that it always starts at the brim, y = 4.8: a height
// of 0.6 ends at 5.4, one of 1.5 at 6.3. The object returned is the band, not the hat.
engine::GameObject* Hat(engine::World& w, engine::GameObject* root, float brimRadius, float crownHeight,
                        Color felt, Color band) {
    Part(w, root, "Hat",
         {{engine::shapes::Cylinder(brimRadius, 0.12f, 20), At({0, H - 0.2f, 0})},
          {engine::shapes::Cylinder(0.55f, crownHeight, 18), At({0, H - 0.2f + crownHeight * 0.5f, 0})}},
         Paint("HatFelt", felt));
    // A radius of 0.57 against the crown's 0.55 keeps the band outside the felt. Its lower edge,
    // 4.95 - 0.09 = 4.86, meets the brim's upper face, 4.8 + 0.06.
    return Part(w, root, "HatBand", {{engine::shapes::Cylinder(0.57f, 0.18f, 18), At({0, H - 0.05f, 0})}},
                Paint("HatBand", band));
}

engine::GameObject* Bandit(engine::Runtime& rt) {
    engine::GameObject* root = Dress(rt, "Bandit", Color::FromHex(0x8A5A34), Color::FromHex(0xC9D1DE));
    Hat(rt.GetWorld(), root, 1.35f, 0.6f, Color::FromHex(0x4A3020), Color::FromHex(0xD9363E));
    Part(rt.GetWorld(), root, "Mask", {{engine::shapes::Box(), At({0, H - 0.95f, 0.5f}, {1.15f, 0.35f, 0.25f})}},
         Paint("BanditMask", Color::FromHex(0xD9363E)));
    return root;
}

// Shared by LavaGolem and FireDemon. `glowing` affects only the horns; the eyes are unlit either
// way. The rolls of 30 and -30 tip the left horn towards -x and the right one towards +x, so they
// spread outwards.
engine::GameObject* Horns(engine::Runtime& rt, const char* name, Color body, Color blade, Color horn, bool glowing) {
    engine::GameObject* root = Dress(rt, name, body, blade);
    auto cone = engine::shapes::Cone(0.22f, 0.9f, 10);
    Part(rt.GetWorld(), root, "Horns",
         {{cone, At({-0.45f, H - 0.35f, 0}, glm::vec3(1.0f), 30.0f)}, {cone, At({0.45f, H - 0.35f, 0}, glm::vec3(1.0f), -30.0f)}},
         Paint("Horn", horn, glowing));
    Part(rt.GetWorld(), root, "Eyes",
         {{engine::shapes::Sphere(0.12f, 8, 6), At({-0.22f, H - 0.55f, 0.55f})},
          {engine::shapes::Sphere(0.12f, 8, 6), At({0.22f, H - 0.55f, 0.55f})}},
         Paint("GlowEyes", Color::FromHex(0xFFD23F), true));
    return root;
}

engine::GameObject* LavaGolem(engine::Runtime& rt) {
    engine::GameObject* root =
        Horns(rt, "LavaGolem", Color::FromHex(0x3A3036), Color::FromHex(0xFF6A2A), Color::FromHex(0xFF6A2A), true);
    // Cracks of lava across the brow.
    Part(rt.GetWorld(), root, "LavaBrow", {{engine::shapes::Box(), At({0, H - 0.35f, 0.5f}, {0.9f, 0.1f, 0.2f}, 8.0f)}},
         Paint("LavaGlow", Color::FromHex(0xFF8A2A), true));
    return root;
}

// The horns are toon shaded here, as an almost black colour gains nothing from being unlit.
engine::GameObject* FireDemon(engine::Runtime& rt) {
    return Horns(rt, "FireDemon", Color::FromHex(0xC0281E), Color::FromHex(0x2A2228), Color::FromHex(0x1E1A1E), false);
}

engine::GameObject* Mecha(engine::Runtime& rt) {
    auto& w = rt.GetWorld();
    engine::GameObject* root = Dress(rt, "Mecha", Color::FromHex(0x7F93B0), Color::FromHex(0x5FE3FF));
    auto box = engine::shapes::Box();
    Part(w, root, "Helm", {{box, At({0, H - 0.55f, 0}, {1.35f, 1.15f, 1.35f})}}, Paint("MechaPlate", Color::FromHex(0xB8C4D6)));
    // The helm's front face is at z = 1.35 / 2 = 0.675 and the visor's at 0.66 + 0.05 = 0.71, so
    // the visor shows. A deeper helm needs the visor moved forward too.
    Part(w, root, "Visor", {{box, At({0, H - 0.55f, 0.66f}, {1.1f, 0.3f, 0.1f})}}, Paint("MechaVisor", Color::FromHex(0x5FE3FF), true));
    // The rod starts at y = 4.95, just inside the helm's top at 5.025, so no gap shows. Rod and
    // ball share one material and therefore both glow.
    Part(w, root, "Antenna",
         {{engine::shapes::Cylinder(0.06f, 0.8f, 6), At({0.4f, H + 0.35f, 0})},
          {engine::shapes::Sphere(0.16f, 8, 6), At({0.4f, H + 0.8f, 0})}},
         Paint("MechaLight", Color::FromHex(0xFFD23F), true));
    return root;
}

engine::GameObject* TopHat(engine::Runtime& rt) {
    engine::GameObject* root = Dress(rt, "TopHat", Color::FromHex(0x2B2B3A), Color::FromHex(0xE6ECF8));
    Hat(rt.GetWorld(), root, 1.0f, 1.5f, Color::FromHex(0x16161F), Color::FromHex(0xD9363E));
    // The quarter turn about x points the cylinder's axis along z, so its round face looks
    // forward. At rolls only about z and cannot do this, hence the extra matrix applied before it.
    Part(rt.GetWorld(), root, "Monocle", {{engine::shapes::Cylinder(0.2f, 0.05f, 14), At({0.25f, H - 0.6f, 0.6f}) *
                                                                                       glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0})}},
         Paint("Monocle", Color::FromHex(0xFFC83D)));
    return root;
}

// ---- Castles: on y = 0, gate towards -z (the road), about 30 wide and 20 high.

struct CastleColors {
    // The keeps fill these by position, so the order matters. `roof` also colours the banner's
    // cloth and `trim` paints the gate; `roofGlows` comes last so that a keep can leave it out.
    Color wall, roof, trim;
    bool roofGlows = false;
};

// The banner over the gate shows the character this boss stands for (the next stage's).
void Banner(engine::World& w, engine::GameObject* root, float height, Color cloth) {
    engine::GameObject* banner = w.CreateGameObject("Banner");
    banner->GetTransform().SetParent(&root->GetTransform(), false);
    // The curtain wall's front is at z = -1, so the banner hangs clear of it on the road side.
    banner->GetTransform().SetLocalPosition({0.0f, height, -4.3f});
    banner->AddComponent<engine::MeshRenderer>(
        engine::shapes::Combine({{engine::shapes::Box(), At({0, 0, 0.1f}, {6.4f, 8.6f, 0.15f})}}), Paint("BannerCloth", cloth));
    engine::GameObject* picture = w.CreateGameObject("BannerPicture");
    picture->GetTransform().SetParent(&banner->GetTransform(), false);
    // The cloth's front face is at z = 0.1 - 0.075 = 0.025, so the picture at -0.05 lies 0.075
    // nearer the road and is not hidden by it.
    picture->GetTransform().SetLocalPosition({0.0f, 0.0f, -0.05f});
    auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
    // Smaller than the 6.4 by 8.6 cloth, leaving a border of 0.4 at the sides and 0.1 at top and
    // bottom.
    sprite->size = {5.6f, 8.4f};
    auto* skin = picture->AddComponent<StickmanSkinController>();
    // The controller is given the renderer by hand, so the sprite has to be added first.
    skin->spriteRenderer = sprite;
    skin->isBoss = true;
}

// Makes the layout common to three of the castles, which differ only in name, colours and roof
// shape. The wall is 10 high, the keep 18 and the corner towers 14, and the battlements, roofs and
// gate below are placed by those numbers, so a change to one must be carried through.
engine::GameObject* Keep(engine::Runtime& rt, const char* name, const CastleColors& c, bool domes) {
    auto& w = rt.GetWorld();
    engine::GameObject* root = w.CreateGameObject(name);
    auto box = engine::shapes::Box();
    // One unit high, so the y scale of 14 below is the tower's height and y = 7 its middle.
    auto tower = engine::shapes::Cylinder(2.6f, 1.0f, 14);
    Parts walls{{box, At({0, 5.0f, 2.0f}, {22.0f, 10.0f, 6.0f})},   // curtain wall
                {box, At({0, 9.0f, 5.0f}, {10.0f, 18.0f, 8.0f})}};  // the keep
    for (float x : {-12.0f, 12.0f})
        walls.push_back({tower, At({x, 7.0f, 2.0f}, {1.0f, 14.0f, 1.0f})});
    // Battlements along the curtain wall and the keep.
    for (int i = 0; i < 9; ++i)
        walls.push_back({box, At({-9.6f + 2.4f * i, 10.6f, -0.6f}, {1.2f, 1.2f, 1.0f})});
    // Four blocks from x = -3.9 to 3.9, each 1.3 wide with gaps of 1.3. Their middle at 18.6 less
    // half of 1.2 sets them on the keep's top at 18; the nine on the wall stand on 10 in the same
    // way.
    for (int i = 0; i < 4; ++i)
        walls.push_back({box, At({-3.9f + 2.6f * i, 18.6f, 1.4f}, {1.3f, 1.2f, 1.0f})});
    Part(w, root, "Walls", walls, Paint("CastleWall", c.wall));
    // Both shapes sit at y = 14, the top of the towers. A dome's lower half sinks into the tower,
    // and its 2.9 width covers the tower's 2.6 radius.
    Parts roofs;
    if (domes)
        for (float x : {-12.0f, 12.0f})
            roofs.push_back({engine::shapes::Sphere(1.0f, 14, 10), At({x, 14.0f, 2.0f}, {2.9f, 3.2f, 2.9f})});
    else
        for (float x : {-12.0f, 12.0f})
            roofs.push_back({engine::shapes::Cone(3.2f, 6.0f, 14), At({x, 14.0f, 2.0f})});
    Part(w, root, "Roofs", roofs, Paint("CastleRoof", c.roof, c.roofGlows));
    // The arch is a cylinder turned to face the road. Its 2.5 radius is half the door's width and
    // its centre is at the door's top, 5.6, so the two join into one outline. Both reach z =
    // -1.15, 0.15 in front of the wall.
    Part(w, root, "Gate",
         {{box, At({0, 2.8f, -1.05f}, {5.0f, 5.6f, 0.2f})},
          {engine::shapes::Cylinder(2.5f, 0.2f, 16), At({0, 5.6f, -1.05f}) *
                                                          glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0})}},
         Paint("CastleGate", c.trim));
    // The cloth takes the roof's colour but is toon shaded even when the roof glows.
    Banner(w, root, 12.0f, c.roof);
    return root;
}

engine::GameObject* StoneKeep(engine::Runtime& rt) {
    return Keep(rt, "StoneKeep", {Color::FromHex(0x9A9AA6), Color::FromHex(0xD9363E), Color::FromHex(0x4A3020)}, false);
}
engine::GameObject* SandFort(engine::Runtime& rt) {
    return Keep(rt, "SandFort", {Color::FromHex(0xE0B878), Color::FromHex(0x2E8FA8), Color::FromHex(0x7A4A2A)}, true);
}
// The only keep that sets `roofGlows`, so its cone roofs are unlit.
engine::GameObject* DarkSpire(engine::Runtime& rt) {
    return Keep(rt, "DarkSpire", {Color::FromHex(0x2E2830), Color::FromHex(0xFF6A2A), Color::FromHex(0x120C10), true},
                false);
}

// Has its own layout of three blocks instead of using Keep, but ends with the same Banner, whose z
// of -4.3 is also clear of the side blocks' fronts at 0.5.
engine::GameObject* SkyTower(engine::Runtime& rt) {
    auto& w = rt.GetWorld();
    engine::GameObject* root = w.CreateGameObject("SkyTower");
    auto box = engine::shapes::Box();
    Parts blocks{{box, At({0, 13.0f, 6.0f}, {10.0f, 26.0f, 8.0f})},
                 {box, At({-11.0f, 7.0f, 4.0f}, {8.0f, 14.0f, 7.0f})},
                 {box, At({11.0f, 9.0f, 4.0f}, {8.0f, 18.0f, 7.0f})},
                 {engine::shapes::Cylinder(0.25f, 6.0f, 6), At({0, 29.0f, 6.0f})}};
    Part(w, root, "Blocks", blocks, Paint("TowerGlass", Color::FromHex(0x39435A)));
    // Each band is 0.15 wider and deeper than its block, so it stands 0.075 proud. The floor
    // counts follow the block heights: the last bands are at 24.5 of 26, 12 of 14 and 16 of 18, so
    // a taller block needs more floors.
    Parts windows;
    for (int floor = 0; floor < 11; ++floor)
        windows.push_back({box, At({0, 2.5f + floor * 2.2f, 6.0f}, {10.15f, 0.8f, 8.15f})});
    for (int floor = 0; floor < 6; ++floor)
        windows.push_back({box, At({-11.0f, 2.0f + floor * 2.0f, 4.0f}, {8.15f, 0.7f, 7.15f})});
    for (int floor = 0; floor < 8; ++floor)
        windows.push_back({box, At({11.0f, 2.0f + floor * 2.0f, 4.0f}, {8.15f, 0.7f, 7.15f})});
    Part(w, root, "Windows", windows, Paint("TowerWindows", Color::FromHex(0xFFD75E), true));
    // The mast runs from y = 26 to 32, and the beacon at 32.2 covers its tip.
    Part(w, root, "Beacon", {{engine::shapes::Sphere(0.5f, 8, 6), At({0, 32.2f, 6.0f})}},
         Paint("TowerBeacon", Color::FromHex(0xFF4A4A), true));
    Banner(w, root, 12.0f, Color::FromHex(0x3C8CE8));
    return root;
}

// A plain function pointer and a string literal, so the tables can be constexpr and the path stays
// valid for the whole run.
struct Entry {
    const char* path;
    engine::GameObject* (*factory)(engine::Runtime&);
};
// The size is written out by hand and must grow with the list. Too many entries fail to compile,
// but too few leave entries with null pointers, which the loops below would pass on.
constexpr std::array<Entry, 8> BOSSES{{{"Bosses/Knight", Knight},
                                       {"Bosses/OgreKing", OgreKing},
                                       {"Bosses/Pharaoh", Pharaoh},
                                       {"Bosses/Bandit", Bandit},
                                       {"Bosses/LavaGolem", LavaGolem},
                                       {"Bosses/FireDemon", FireDemon},
                                       {"Bosses/Mecha", Mecha},
                                       {"Bosses/TopHat", TopHat}}};
constexpr std::array<Entry, 4> CASTLES{{{"Castles/StoneKeep", StoneKeep},
                                        {"Castles/SandFort", SandFort},
                                        {"Castles/DarkSpire", DarkSpire},
                                        {"Castles/SkyTower", SkyTower}}};

} // namespace

// Only hands over the paths and function pointers; no object or mesh is built here.
void RegisterThemeBossTemplates(engine::Resources& resources) {
    for (const Entry& entry : BOSSES)
        resources.RegisterTemplate(entry.path, entry.factory);
    for (const Entry& entry : CASTLES)
        resources.RegisterTemplate(entry.path, entry.factory);
}

// Reads the table and not the resources, so it works before registration too. The names come in
// table order, as fresh copies.
std::vector<std::string> ThemeBossTemplatePaths() {
    std::vector<std::string> out;
    for (const Entry& entry : BOSSES)
        out.emplace_back(entry.path);
    return out;
}

std::vector<std::string> ThemeCastleTemplatePaths() {
    std::vector<std::string> out;
    for (const Entry& entry : CASTLES)
        out.emplace_back(entry.path);
    return out;
}

} // namespace game
