// The themes over real levels: which theme a level wears reaches the sky, the fog, the road and
// the scenery, and the scenery keeps off the road.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/json/JsonRecord.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/content/RoadArt.h"
#include "game/content/ThemeBossLook.h"
#include "game/content/ThemeData.h"
#include "game/content/ThemeSetUpController.h"
#include "game/crowd/StickmanSkinController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/progression/GamePictures.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

using game::ThemeSetUpController;

engine::Color Hex(uint32_t rgb) { return engine::Color::FromHex(rgb); }

// Alpha is left out, so a test that cares about transparency has to check it apart. The tolerance
// of 0.001 is finer than one step of an 8-bit channel (1/255, about 0.0039), so two hex colours
// that differ by a single step still count as different.
bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

/// A game runtime with the gameplay scene of the saved level `level` loaded.
struct ThemedLevel {
    // The order matters. The store must be in place before anything reads or writes progress, and
    // the unlocked level must be set before the load, because the gameplay scene builds the level
    // it finds there. A fade of zero lets the load go through within the few frames run here.
    explicit ThemedLevel(int level) {
        game::SaveManager::SetStore(&store);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::Manager::SetSceneFadeDuration(0.0f);
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE);
        rt.RunFrames(3);
        // Both pointers are taken only after the frames have run, since the scene's objects do not
        // exist before that. Either is null if the scene failed to come up, which is why the tests
        // assert them before use.
        session = game::PlaySceneController::Instance();
        theme = rt.GetWorld().FindObjectOfType<ThemeSetUpController>();
    }
    engine::RenderSettings& Settings() { return engine::RenderSystem::Find(rt)->Settings(); }
    game::LevelMaker* Maker() { return rt.GetWorld().FindObjectOfType<game::LevelMaker>(); }

    // Declared ahead of the runtime so that it is built first and destroyed last: the save manager
    // is given its address, and the runtime's teardown still finds it alive.
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::PlaySceneController* session = nullptr;
    ThemeSetUpController* theme = nullptr;
};

// A set folds repeated names together, so the result tells which kinds of piece were placed, not
// how many of each.
std::set<std::string> KindsOf(const ThemeSetUpController& theme) {
    std::set<std::string> kinds;
    for (engine::GameObject* piece : theme.GetScenery())
        kinds.insert(piece->Name());
    return kinds;
}

// What one saved level should look like. The sky colour is expected of both the fog and the camera
// background, `ground` and `kinds` are object names, `patterned` says whether the road material
// carries a texture, and `tint` is the colour of the screen overlay.
struct ThemeCase {
    int level;
    int themeIndex;
    engine::Color sky;
    engine::Color road;
    const char* ground;
    std::set<std::string> kinds;
    bool patterned;
    engine::Color tint;
};

class ThemeByLevel : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeByLevel, TheLevelsThemeReachesSkyFogRoadGroundAndScenery) {
    const ThemeCase& c = GetParam();
    ThemedLevel level(c.level);
    ASSERT_NE(level.session, nullptr);
    ASSERT_NE(level.theme, nullptr) << "the level build ends with the theme dresser";
    EXPECT_EQ(level.theme->GetThemeIndex(), c.themeIndex);

    // Fog and camera background must be the same colour, otherwise far geometry would fade to one
    // colour in front of a backdrop of another.
    EXPECT_TRUE(level.Settings().fogEnabled);
    EXPECT_TRUE(Near(level.Settings().fogColor, c.sky));
    engine::Camera* camera = engine::RenderSystem::Find(level.rt)->MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(Near(camera->backgroundColor, c.sky));

    // Every road surface shares the one material the theme tinted.
    int roadPieces = 0;
    // Road pieces are recognised by their material's name alone. The counter is needed because a
    // renamed material would leave the loop with nothing to check, and the test would pass without
    // having seen a road.
    for (auto* renderer : level.rt.GetWorld().FindObjectsOfType<engine::MeshRenderer>())
        if (renderer->GetMaterial() && renderer->GetMaterial()->Name() == "RoadSurface") {
            ++roadPieces;
            EXPECT_TRUE(Near(renderer->GetMaterial()->GetColor(engine::ColorProperty::Main), c.road));
            EXPECT_EQ(renderer->GetMaterial()->texture != nullptr, c.patterned);
        }
    EXPECT_GT(roadPieces, 0);

    // The road is taken to lie at height zero, so the ground has to sit below it to stay out of
    // its surface.
    engine::GameObject* ground = level.theme->GetUnderRoadObject();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Name(), c.ground);
    EXPECT_LT(ground->GetTransform().Position().y, 0.0f);

    EXPECT_GT(level.theme->GetScenery().size(), 20u);
    EXPECT_EQ(KindsOf(*level.theme), c.kinds);

    // The camera's fog overlay: the theme's main colour as a haze under every screen.
    engine::ui::Image* fog = level.theme->GetCameraFogEffect();
    ASSERT_NE(fog, nullptr);
    EXPECT_TRUE(Near(fog->color, c.tint));
    // Checked apart from the colour because Near ignores alpha.
    EXPECT_FLOAT_EQ(fog->color.a, ThemeSetUpController::FOG_OVERLAY_ALPHA);
    ASSERT_TRUE(fog->sprite.Valid());
    // Row 0 of the texture is its top row and the last row its bottom, so these two pixels pin
    // down the direction of the fade. A flipped gradient would fail both.
    EXPECT_GT(fog->sprite.texture->GetPixel(0, 0).a, 0.9f) << "thickest at the top";
    EXPECT_EQ(fog->sprite.texture->GetPixel(0, fog->sprite.texture->Height() - 1).a, 0.0f) << "clear at the bottom";
    EXPECT_FALSE(fog->raycastTarget) << "touches go through to the game";
    auto* fogCanvas = fog->Owner().GetComponentInParent<engine::ui::Canvas>();
    ASSERT_NE(fogCanvas, nullptr);
    // The comparison is strict: another canvas with an equal sorting order fails too, since the
    // haze could then be drawn over it. The fog's own canvas is left out because it cannot sort
    // below itself.
    for (auto* canvas : level.rt.GetWorld().FindObjectsOfType<engine::ui::Canvas>()) {
        if (canvas != fogCanvas) {
            EXPECT_LT(fogCanvas->sortingOrder, canvas->sortingOrder) << canvas->Owner().Name();
        }
    }
}

// The expected indices follow ((level - 1) / 6) % 4 in whole numbers: level 6 gives 5 / 6 = 0,
// level 7 gives 1, level 24 gives 23 / 6 = 3, and level 25 gives 4 % 4 = 0, back at the first
// theme. The picks therefore sit on both sides of a change and of the wrap. The level number also
// names the case, so a level may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Levels, ThemeByLevel,
    ::testing::Values(ThemeCase{1, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true, Hex(0xFFFFFF)},
                      ThemeCase{6, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true, Hex(0xFFFFFF)},
                      ThemeCase{7, 1, Hex(0xF6C27A), Hex(0xE3C48C), "Sand", {"Cactus", "Rock"}, true, Hex(0xFFE9C2)},
                      ThemeCase{13, 2, Hex(0x5A2A3A), Hex(0x5A5560), "Lava", {"Crystal", "Rock"}, true, Hex(0xFFB08A)},
                      ThemeCase{24, 3, Hex(0x2C3E66), Hex(0x6E7686), "Ice", {"Building", "Pine"}, false, Hex(0x8FB0FF)},
                      ThemeCase{25, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true, Hex(0xFFFFFF)}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ThemeDresser, SceneryNeverOverlapsTheRoadAndLinesItsWholeLength) {
    // One level from each theme: with six levels to a theme, these are the first levels of the
    // four groups.
    for (int savedLevel : {1, 7, 13, 19}) {
        ThemedLevel level(savedLevel);
        ASSERT_NE(level.theme, nullptr);
        const float length = level.Maker()->GetLevelLength();
        // Half the road's width plus one rail, measured from the centre line at x = 0, so a piece
        // that touches the rail counts as being on the road.
        const float roadHalf = game::RoadMeasures::ROAD_WIDTH * 0.5f + game::RoadMeasures::RAIL_WIDTH;
        float farthest = 0.0f;
        for (engine::GameObject* piece : level.theme->GetScenery())
            for (auto* renderer : piece->GetComponents<engine::MeshRenderer>()) {
                // The mesh's own box is taken to world space with the piece's full transform, so
                // scale and rotation count as well as position. Checking the position alone would
                // let a wide piece lean over the rail.
                const engine::Bounds world =
                    renderer->GetMesh()->GetBounds().Transformed(piece->GetTransform().LocalToWorld());
                // A piece must lie wholly on one side. One that spans the road has its minimum
                // left of it and its maximum right of it, and fails both halves of the condition.
                EXPECT_TRUE(world.max.x < -roadHalf || world.min.x > roadHalf)
                    << piece->Name() << " of level " << savedLevel << " spans x " << world.min.x << " to "
                    << world.max.x;
                farthest = std::max(farthest, world.max.z);
            }
        EXPECT_GT(farthest, length + 100.0f) << "scenery runs past the road's end";
    }
}

TEST(ThemeDresser, TheSameLevelIsDressedTheSameWayAndRebuildingReplacesTheDress) {
    // Copies the positions out instead of keeping the pieces, because a rebuild destroys the
    // objects while the first layout is still needed for comparison.
    auto positions = [](ThemeSetUpController& theme) {
        std::vector<glm::vec3> out;
        for (engine::GameObject* piece : theme.GetScenery())
            out.push_back(piece->GetTransform().Position());
        return out;
    };
    ThemedLevel a(2);
    ThemedLevel b(2);
    ASSERT_NE(a.theme, nullptr);
    ASSERT_NE(b.theme, nullptr);
    const auto first = positions(*a.theme);
    // Compared exactly, with no tolerance: two separate runtimes must place the same pieces in the
    // same order for the same level.
    EXPECT_EQ(first, positions(*b.theme));

    const size_t count = a.theme->GetScenery().size();
    // Level 3 wears the same theme as level 2, so the Tree and Rock names counted below cover the
    // old dress as well as the new one. A level of another theme would hide leftovers.
    a.Maker()->SetUp(3);
    // Destroyed objects stay in the world until the end of the frame. Without this frame the
    // search below would still find the old pieces.
    a.rt.RunFrames(1);
    EXPECT_NE(positions(*a.theme), first) << "another level, another scatter";
    EXPECT_EQ(a.rt.GetWorld().FindObjectsOfType<ThemeSetUpController>().size(), 1u);
    // Counts renderers, not objects. A piece is expected to carry two on its own object, hence the
    // factor of two in the check; anything left from the first dress would push the total above
    // it.
    size_t pieces = 0;
    for (const char* kind : {"Tree", "Rock"})
        for (auto* go : a.rt.GetWorld().FindObjectsOfType<engine::MeshRenderer>())
            pieces += go->Owner().Name() == kind ? 1 : 0;
    EXPECT_EQ(pieces, 2 * a.theme->GetScenery().size()) << "the previous dress is gone";
    EXPECT_GT(count, 0u);
}

// A theme with one unusual placement number. `xOffset` and `xSpread` set the sideways place and
// its random part, `zDistance` the step along the road.
struct OddThemeCase {
    const char* what;
    float xOffset, xSpread, zDistance;
    bool expectScenery;
};

class OddTheme : public ::testing::TestWithParam<OddThemeCase> {};

TEST_P(OddTheme, StillPaintsTheSkyAndNeverLoopsForever) {
    const OddThemeCase& c = GetParam();
    // A normal level is loaded first, so the odd theme is applied over a finished dress and has to
    // replace it.
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    game::ThemeData data;
    data._name = c.what;
    data._themeSubColor = "#102030";
    data._themeObjects = {"Rock"};
    data._xOffsetDistance = c.xOffset;
    data._xOffsetRandomDistance = c.xSpread;
    data._zDistance = c.zDistance;
    level.theme->ApplyTheme(data, 0, 1, level.Maker()->GetLevelLength());
    // Checked for every case, including those without scenery: numbers that rule out placing
    // pieces must not stop the colours from being applied.
    EXPECT_TRUE(Near(level.Settings().fogColor, Hex(0x102030)));
    const size_t count = level.theme->GetScenery().size();
    // A step of 0 or -5 used as it stands would never reach the end of the road. The upper limit
    // on the count holds only if such a step is raised to the least spacing, so it checks the
    // clamp as well as the end of the loop.
    if (c.expectScenery) {
        EXPECT_GT(count, 0u);
        // One row pair per least spacing along the road and its run-out, at most.
        const float span = level.Maker()->GetLevelLength() + 400.0f;
        EXPECT_LE(count, static_cast<size_t>(2 * span / ThemeSetUpController::MIN_Z_DISTANCE + 8));
    } else {
        EXPECT_EQ(count, 0u);
    }
}

// A zero sideways distance or spread means no scenery at all, while a bad step along the road is
// corrected and still gives some. In the last case 2 - 30 = -28 reaches across the centre line.
// Cases are named by index because the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(Cases, OddTheme,
                         ::testing::Values(OddThemeCase{"no sideways distance", 0, 4, 9, false},
                                           OddThemeCase{"no sideways spread", 26, 0, 9, false},
                                           OddThemeCase{"no spacing", 26, 4, 0, true},
                                           OddThemeCase{"backwards spacing", 26, 4, -5, true},
                                           OddThemeCase{"spread wider than the road", 2, 30, 9, true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ThemeDresser, AColourThatIsNotHexIsReportedAndTheDefaultUsed) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The leading # is optional and either letter case is accepted, but there must be exactly six
    // hex digits: five, eight or none are refused.
    for (const Case& c : {Case{"#8FD3F4", true}, Case{"8fd3f4", true}, Case{"#8FD3F", false},
                          Case{"#GGGGGG", false}, Case{"", false}, Case{"#8FD3F4FF", false}}) {
        // Starts from a known colour so that the check after a refused text shows the output was
        // left untouched.
        engine::Color out = engine::Color::Black();
        EXPECT_EQ(ThemeSetUpController::ParseColor(c.text, out), c.ok) << c.text;
        EXPECT_TRUE(Near(out, c.ok ? Hex(0x8FD3F4) : engine::Color::Black())) << c.text;
    }
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    game::ThemeData data;
    data._name = "Broken";
    data._themeSubColor = "sky blue";
    // Capturing begins after the level has loaded, so the message found can only come from the
    // theme applied next.
    engine::LogCapture log;
    level.theme->ApplyTheme(data, 0, 1, 100.0f);
    EXPECT_TRUE(log.Contains("sky colour 'sky blue'"));
    // The fallback is a sky blue of its own, different from the level 1 sky of 0x8FD3F4. This
    // shows that the default was painted, not that the earlier colour stayed.
    EXPECT_TRUE(Near(level.Settings().fogColor, Hex(0x87CEEB)));
}

} // namespace

// ---- The themes' bosses and castles.

namespace {

// `first` tells whether the level should meet its theme's first boss or its second.
struct BossCase {
    int level;
    bool first;
};

class ThemeBossChoice : public ::testing::TestWithParam<BossCase> {};

} // namespace

TEST_P(ThemeBossChoice, TheThemesFirstBossLevelMeetsItsFirstBossAndTheOtherItsSecond) {
    const BossCase& c = GetParam();
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    // The theme is switched in place on a loaded level 1, so only the theme changes and no boss
    // scene has to be built. A false result would leave the checks below reading the wrong theme.
    ASSERT_TRUE(level.theme->SetUpTheme(c.level, level.Maker()->GetLevelLength()));
    engine::LogCapture log;
    const std::string boss = level.theme->GetBossPrefab(c.level);
    const game::ThemeData& data = level.theme->GetThemeData();
    EXPECT_EQ(boss, c.first ? data._firstBoss : data._secondBoss);
    EXPECT_NE(data._firstBoss, data._secondBoss) << "a theme has two bosses";
    // The choice rests on the level's remainder by six: 3, 9, 15 and 27 leave 3 and meet the first
    // boss, while 6, 12 and 24 leave 0 and meet the second. For level 9 the log must read "Get
    // boss 3".
    EXPECT_TRUE(log.Contains("Get boss " + std::to_string(c.level % 6)));
    EXPECT_TRUE(log.Contains(c.first ? "Return First Boss" : "Return Second Boss"));
    // The castle is the first boss's one on every level listed here, including those that meet the
    // second boss.
    EXPECT_EQ(level.theme->GetCastlePrefab(), data._firstBossCastle);
}

INSTANTIATE_TEST_SUITE_P(Levels, ThemeBossChoice,
                         ::testing::Values(BossCase{3, true}, BossCase{6, false}, BossCase{9, true},
                                           BossCase{12, false}, BossCase{15, true}, BossCase{24, false},
                                           BossCase{27, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ThemeDresser, EveryThemeNamesRegisteredBossesCastlesAndDrawnIcons) {
    // No scene is loaded: registering the content is enough to read the theme files and make
    // copies of what they name.
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::RegisterGameContent(rt);
    engine::LogCapture log;
    std::set<std::string> bosses, castles;
    for (int i = 0; i < 4; ++i) {
        auto json = rt.GetResources().LoadJson("LevelThemeData/Theme_data_" + std::to_string(i));
        ASSERT_TRUE(json.has_value());
        game::ThemeData data;
        ASSERT_TRUE(engine::ReadJson(*json, data, "theme"));
        SCOPED_TRACE(data._name);
        // Pointers are used so that the four strings are walked in place. The assertion on each
        // copy stops the test at the first path that is not registered and prints it.
        for (const std::string* path : {&data._firstBoss, &data._secondBoss, &data._firstBossCastle, &data._secondBossCastle}) {
            engine::GameObject* copy = rt.GetResources().Instantiate(*path);
            ASSERT_NE(copy, nullptr) << *path;
            (path->rfind("Bosses/", 0) == 0 ? bosses : castles).insert(*path);
            EXPECT_FALSE(copy->GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << *path;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // starts-with test. Whatever does not start with Bosses/ is counted as a castle, and
            // only bosses may carry the look component.
            const bool isBoss = path->rfind("Bosses/", 0) == 0;
            EXPECT_EQ(copy->GetComponent<game::ThemeBossLook>() != nullptr, isBoss) << *path;
            rt.GetWorld().Destroy(copy);
        }
        EXPECT_NE(game::GamePictures::Load(data._themeIcon), nullptr);
        EXPECT_NE(game::GamePictures::Load(data._nextThemeIcon), nullptr);
        EXPECT_NE(data._themeIcon, data._nextThemeIcon);
    }
    // Sets drop repeats, so a boss shared by two themes would bring the count below 4 x 2 = 8. The
    // eight castle entries, two per theme, are expected to come down to four different paths.
    EXPECT_EQ(bosses.size(), 8u) << "two bosses of their own in each theme";
    EXPECT_EQ(castles.size(), 4u) << "a castle of its own in each theme";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(ThemeDresser, ABossLevelDressesItsBossAndRaisesTheCastleFlyingTheNextCharacter) {
    ThemedLevel level(6); // the meadow's second boss level, a fight
    ASSERT_NE(level.theme, nullptr);
    auto* ending = level.rt.GetWorld().FindObjectOfType<game::EndLevelBoss>();
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(ending->IsBossFight());
    engine::GameObject* boss = ending->_boss.Get();
    ASSERT_NE(boss, nullptr);

    engine::GameObject* dress = level.theme->GetBossDress();
    ASSERT_NE(dress, nullptr);
    // The dress keeps the last part of its prefab path as its name, so putting the folder back in
    // front gives the path in the theme data.
    EXPECT_EQ("Bosses/" + dress->Name(), level.theme->GetThemeData()._secondBoss);
    engine::Transform* model = boss->GetTransform().Find("BossModel");
    ASSERT_NE(model, nullptr);
    engine::Transform* figure = model->Find("BossFigure");
    ASSERT_NE(figure, nullptr);
    engine::MeshRenderer* head = nullptr;
    engine::MeshRenderer* torso = nullptr;
    // The nested choice picks which pointer to assign. BossHead sets `head`, BossTorso sets
    // `torso`, and any other part is assigned to itself, which does nothing. Both pointers stay
    // null if the names are missing, hence the assertions after the loop.
    for (auto* part : figure->Owner().GetComponentsInChildren<engine::MeshRenderer>())
        (part->Owner().Name() == "BossHead" ? head : part->Owner().Name() == "BossTorso" ? torso : part) = part;
    ASSERT_NE(head, nullptr);
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(dress->GetTransform().Parent(), &head->Owner().GetTransform()) << "the headgear follows the head's poses";
    auto* look = dress->GetComponent<game::ThemeBossLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(Near(torso->GetMaterial()->GetColor(engine::ColorProperty::Main), look->bodyColor));
    // The headgear sits on the head: its lowest part below the head's top, its highest above
    // (heights along the boss's up, from his feet).
    auto up = [&](const glm::vec3& world) { return boss->GetTransform().InverseTransformPoint(world).y; };
    // The top centre of the head's mesh goes from the head's space to the world and then into the
    // boss's space, so the heights compared below do not depend on where he stands or which way he
    // faces.
    const float headTop = up(head->Owner().GetTransform().TransformPoint({0.0f, head->GetMesh()->GetBounds().max.y, 0.0f}));
    float lowest = 1e9f, highest = -1e9f;
    for (auto* part : dress->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds& b = part->GetMesh()->GetBounds();
        const engine::Transform& t = part->Owner().GetTransform();
        // Each part is sampled at the middle of its box's bottom and top faces, not at all eight
        // corners, so a tilted part counts by its axis.
        for (float y : {b.min.y, b.max.y}) {
            const float h = up(t.TransformPoint({0.5f * (b.min.x + b.max.x), y, 0.5f * (b.min.z + b.max.z)}));
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    }
    // With the head's top at 2.0, the lowest sample must be under 2.0, so the headgear does not
    // float, and the highest between 1.9 and 5.0, so it is neither sunk into the head nor far
    // above it.
    EXPECT_LT(lowest, headTop);
    EXPECT_GT(highest, headTop - 0.1f);
    EXPECT_LT(highest, headTop + 3.0f);

    engine::GameObject* castle = level.theme->GetCastle();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ("Castles/" + castle->Name(), level.theme->GetCastlePrefab());
    // The castle stands further along z than the boss by the fixed distance, so it is seen behind
    // him as the crowd arrives.
    EXPECT_NEAR(castle->GetTransform().Position().z - boss->GetTransform().Position().z,
                ThemeSetUpController::CASTLE_BEHIND_BOSS, 1e-3f);
    auto* banner = castle->GetComponentInChildren<game::StickmanSkinController>();
    ASSERT_NE(banner, nullptr);
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    // Index 2 is the roster entry one past stage 1, so the banner shows the coming character and
    // not the current one.
    EXPECT_EQ(banner->ShownPicture(), roster[2].normalSprite) << "level 6 is stage 1; its boss stands for the next";
    ASSERT_NE(banner->spriteRenderer, nullptr);
    ASSERT_NE(banner->spriteRenderer->sprite, nullptr) << "the picture drawn from its SVG source";
    EXPECT_EQ(banner->spriteRenderer->sprite->Width(), 300);

    // Dressing again replaces the dress instead of stacking a second one.
    level.theme->SetUpTheme(6, level.Maker()->GetLevelLength());
    level.rt.Frame(1.0f / 60.0f); // what was replaced goes at the frame's end
    EXPECT_EQ(level.rt.GetWorld().FindObjectsOfType<game::ThemeBossLook>().size(), 1u);
    // The flag adds 0 or 1 per skin controller. Only the castle's banner is expected to carry it,
    // so the sum is the number of castles standing.
    int castles = 0;
    for (auto* skin : level.rt.GetWorld().FindObjectsOfType<game::StickmanSkinController>())
        castles += skin->isBoss;
    EXPECT_EQ(castles, 1);
}

TEST(ThemeDresser, ALevelEndingOnStairsHasNoBossDressOrCastle) {
    // Level 5 leaves 5 when divided by six, neither of the remainders that bring a boss, so both
    // getters must give null and no look component may exist.
    ThemedLevel level(5);
    ASSERT_NE(level.theme, nullptr);
    EXPECT_EQ(level.theme->GetBossDress(), nullptr);
    EXPECT_EQ(level.theme->GetCastle(), nullptr);
    EXPECT_TRUE(level.rt.GetWorld().FindObjectsOfType<game::ThemeBossLook>().empty());
}

// Numbers near the float limit once gave pieces at infinite and not-a-number places (a large
// offset minus a large spread); they are clamped with one error and every piece stays finite.
TEST(ThemeDresser, ThemeNumbersNearTheFloatLimitAreClampedAndPlaceFinitePieces) {
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    game::ThemeData data;
    data._name = "Huge";
    data._themeObjects = {"Rock", "Tree"};
    // The largest float is about 3.4e38, so each number is finite by itself, but 3e38 + 3e38
    // overflows to infinity, and infinity minus infinity is not a number. Clamping therefore has
    // to come before any sum.
    data._xOffsetDistance = 3e38f;
    data._xOffsetRandomDistance = 3e38f;
    data._yStartPos = -3e38f;
    data._yRandomPos = 3e38f;
    data._zRandomDistance = 3e38f;
    data._randomScaleX = 3e38f;
    engine::LogCapture log;
    level.theme->ApplyTheme(data, 0, 1, level.Maker()->GetLevelLength());
    // Six fields are out of range here, yet one message is expected for the theme as a whole, not
    // one per field or per piece.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Without pieces the loop below would check nothing and pass, so dropping the scenery is not
    // an accepted way of handling such numbers.
    ASSERT_FALSE(level.theme->GetScenery().empty());
    for (engine::GameObject* piece : level.theme->GetScenery()) {
        const glm::vec3 p = piece->GetTransform().LocalPosition();
        const glm::vec3 s = piece->GetTransform().LocalScale();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << piece->Name();
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) << piece->Name();
    }
}
