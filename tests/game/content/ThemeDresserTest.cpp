// The themes over real levels: which theme a level wears reaches the sky, the fog, the road and
// the scenery, and the scenery keeps off the road.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/content/RoadArt.h"
#include "game/content/ThemeSetUpController.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

using game::ThemeSetUpController;

engine::Color Hex(uint32_t rgb) { return engine::Color::FromHex(rgb); }

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

/// A game runtime with the gameplay scene of the saved level `level` loaded.
struct ThemedLevel {
    explicit ThemedLevel(int level) {
        game::SaveManager::SetStore(&store);
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
        game::Manager::SetSceneFadeDuration(0.0f);
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE);
        rt.RunFrames(3);
        session = game::PlaySceneController::Instance();
        theme = rt.GetWorld().FindObjectOfType<ThemeSetUpController>();
    }
    engine::RenderSettings& Settings() { return engine::RenderSystem::Find(rt)->Settings(); }
    game::LevelMaker* Maker() { return rt.GetWorld().FindObjectOfType<game::LevelMaker>(); }

    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    game::PlaySceneController* session = nullptr;
    ThemeSetUpController* theme = nullptr;
};

std::set<std::string> KindsOf(const ThemeSetUpController& theme) {
    std::set<std::string> kinds;
    for (engine::GameObject* piece : theme.GetScenery())
        kinds.insert(piece->Name());
    return kinds;
}

struct ThemeCase {
    int level;
    int themeIndex;
    engine::Color sky;
    engine::Color road;
    const char* ground;
    std::set<std::string> kinds;
    bool patterned;
};

class ThemeByLevel : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeByLevel, TheLevelsThemeReachesSkyFogRoadGroundAndScenery) {
    const ThemeCase& c = GetParam();
    ThemedLevel level(c.level);
    ASSERT_NE(level.session, nullptr);
    ASSERT_NE(level.theme, nullptr) << "the level build ends with the theme dresser";
    EXPECT_EQ(level.theme->GetThemeIndex(), c.themeIndex);

    EXPECT_TRUE(level.Settings().fogEnabled);
    EXPECT_TRUE(Near(level.Settings().fogColor, c.sky));
    engine::Camera* camera = engine::RenderSystem::Find(level.rt)->MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(Near(camera->backgroundColor, c.sky));

    // Every road surface shares the one material the theme tinted.
    int roadPieces = 0;
    for (auto* renderer : level.rt.GetWorld().FindObjectsOfType<engine::MeshRenderer>())
        if (renderer->GetMaterial() && renderer->GetMaterial()->Name() == "RoadSurface") {
            ++roadPieces;
            EXPECT_TRUE(Near(renderer->GetMaterial()->GetColor(engine::ColorProperty::Main), c.road));
            EXPECT_EQ(renderer->GetMaterial()->texture != nullptr, c.patterned);
        }
    EXPECT_GT(roadPieces, 0);

    engine::GameObject* ground = level.theme->GetUnderRoadObject();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Name(), c.ground);
    EXPECT_LT(ground->GetTransform().Position().y, 0.0f);

    EXPECT_GT(level.theme->GetScenery().size(), 20u);
    EXPECT_EQ(KindsOf(*level.theme), c.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ThemeByLevel,
    ::testing::Values(ThemeCase{1, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true},
                      ThemeCase{6, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true},
                      ThemeCase{7, 1, Hex(0xF6C27A), Hex(0xE3C48C), "Sand", {"Cactus", "Rock"}, true},
                      ThemeCase{13, 2, Hex(0x5A2A3A), Hex(0x5A5560), "Lava", {"Crystal", "Rock"}, true},
                      ThemeCase{24, 3, Hex(0x2C3E66), Hex(0x6E7686), "Ice", {"Building", "Pine"}, false},
                      ThemeCase{25, 0, Hex(0x8FD3F4), Hex(0xC9CED8), "Sea", {"Tree", "Rock"}, true}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ThemeDresser, SceneryNeverOverlapsTheRoadAndLinesItsWholeLength) {
    for (int savedLevel : {1, 7, 13, 19}) {
        ThemedLevel level(savedLevel);
        ASSERT_NE(level.theme, nullptr);
        const float length = level.Maker()->GetLevelLength();
        const float roadHalf = game::RoadMeasures::ROAD_WIDTH * 0.5f + game::RoadMeasures::RAIL_WIDTH;
        float farthest = 0.0f;
        for (engine::GameObject* piece : level.theme->GetScenery())
            for (auto* renderer : piece->GetComponents<engine::MeshRenderer>()) {
                const engine::Bounds world =
                    renderer->GetMesh()->GetBounds().Transformed(piece->GetTransform().LocalToWorld());
                EXPECT_TRUE(world.max.x < -roadHalf || world.min.x > roadHalf)
                    << piece->Name() << " of level " << savedLevel << " spans x " << world.min.x << " to "
                    << world.max.x;
                farthest = std::max(farthest, world.max.z);
            }
        EXPECT_GT(farthest, length + 100.0f) << "scenery runs past the road's end";
    }
}

TEST(ThemeDresser, TheSameLevelIsDressedTheSameWayAndRebuildingReplacesTheDress) {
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
    EXPECT_EQ(first, positions(*b.theme));

    const size_t count = a.theme->GetScenery().size();
    a.Maker()->SetUp(3);
    a.rt.RunFrames(1);
    EXPECT_NE(positions(*a.theme), first) << "another level, another scatter";
    EXPECT_EQ(a.rt.GetWorld().FindObjectsOfType<ThemeSetUpController>().size(), 1u);
    size_t pieces = 0;
    for (const char* kind : {"Tree", "Rock"})
        for (auto* go : a.rt.GetWorld().FindObjectsOfType<engine::MeshRenderer>())
            pieces += go->Owner().Name() == kind ? 1 : 0;
    EXPECT_EQ(pieces, 2 * a.theme->GetScenery().size()) << "the previous dress is gone";
    EXPECT_GT(count, 0u);
}

struct OddThemeCase {
    const char* what;
    float xOffset, xSpread, zDistance;
    bool expectScenery;
};

class OddTheme : public ::testing::TestWithParam<OddThemeCase> {};

TEST_P(OddTheme, StillPaintsTheSkyAndNeverLoopsForever) {
    const OddThemeCase& c = GetParam();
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
    EXPECT_TRUE(Near(level.Settings().fogColor, Hex(0x102030)));
    const size_t count = level.theme->GetScenery().size();
    if (c.expectScenery) {
        EXPECT_GT(count, 0u);
        // One row pair per least spacing along the road and its run-out, at most.
        const float span = level.Maker()->GetLevelLength() + 400.0f;
        EXPECT_LE(count, static_cast<size_t>(2 * span / ThemeSetUpController::MIN_Z_DISTANCE + 8));
    } else {
        EXPECT_EQ(count, 0u);
    }
}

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
    for (const Case& c : {Case{"#8FD3F4", true}, Case{"8fd3f4", true}, Case{"#8FD3F", false},
                          Case{"#GGGGGG", false}, Case{"", false}, Case{"#8FD3F4FF", false}}) {
        engine::Color out = engine::Color::Black();
        EXPECT_EQ(ThemeSetUpController::ParseColor(c.text, out), c.ok) << c.text;
        EXPECT_TRUE(Near(out, c.ok ? Hex(0x8FD3F4) : engine::Color::Black())) << c.text;
    }
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    game::ThemeData data;
    data._name = "Broken";
    data._themeSubColor = "sky blue";
    engine::LogCapture log;
    level.theme->ApplyTheme(data, 0, 1, 100.0f);
    EXPECT_TRUE(log.Contains("sky colour 'sky blue'"));
    EXPECT_TRUE(Near(level.Settings().fogColor, Hex(0x87CEEB)));
}

} // namespace

// Numbers near the float limit once gave pieces at infinite and not-a-number places (a large
// offset minus a large spread); they are clamped with one error and every piece stays finite.
TEST(ThemeDresser, ThemeNumbersNearTheFloatLimitAreClampedAndPlaceFinitePieces) {
    ThemedLevel level(1);
    ASSERT_NE(level.theme, nullptr);
    game::ThemeData data;
    data._name = "Huge";
    data._themeObjects = {"Rock", "Tree"};
    data._xOffsetDistance = 3e38f;
    data._xOffsetRandomDistance = 3e38f;
    data._yStartPos = -3e38f;
    data._yRandomPos = 3e38f;
    data._zRandomDistance = 3e38f;
    data._randomScaleX = 3e38f;
    engine::LogCapture log;
    level.theme->ApplyTheme(data, 0, 1, level.Maker()->GetLevelLength());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    ASSERT_FALSE(level.theme->GetScenery().empty());
    for (engine::GameObject* piece : level.theme->GetScenery()) {
        const glm::vec3 p = piece->GetTransform().LocalPosition();
        const glm::vec3 s = piece->GetTransform().LocalScale();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << piece->Name();
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) << piece->Name();
    }
}
