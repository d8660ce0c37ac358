// The track objects drawn by the OpenGL renderer in a 540x960 window under Xvfb, from the running
// camera of real levels: each shot is saved under build/artifacts/ for people to look at and
// checked for the colours of the objects in view, so an object that draws nothing fails.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

/// Share of the picture's pixels that pass `test`, in percent.
double Share(const engine::Image& img, const std::function<bool(const engine::Color&)>& test) {
    long hits = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            hits += test(img.GetPixel(x, y));
    return 100.0 * static_cast<double>(hits) / (static_cast<double>(img.Width()) * img.Height());
}

bool Reddish(const engine::Color& c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; }
bool Yellowish(const engine::Color& c) { return c.r > 0.6f && c.g > 0.45f && c.b < 0.25f; }
bool Greenish(const engine::Color& c) { return c.g > 0.45f && c.r < 0.4f && c.b < 0.45f && c.g > c.b + 0.15f; }
bool Woody(const engine::Color& c) { return c.r > 0.3f && c.r > c.g + 0.1f && c.g > c.b + 0.05f && c.b < 0.25f; }

class TrackObjectsShots : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        auto backend = std::make_unique<engine::GlRenderBackend>();
        ASSERT_TRUE(backend->Initialize(window.ShaderDialect(), error)) << error;
        rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::SaveManager::SetStore(&store);
        renders = &game::InstallGameSystems(*rt, std::move(backend));
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        rt->GetScreen().SetSize(w, h);
        game::RegisterGameContent(*rt);
        game::Manager::SetSceneFadeDuration(0.0f);
    }
    void TearDown() override {
        rt.reset(); // GPU objects go while the context lives
        window.Close();
    }
    /// Opens `level` with a crowd of `count` and runs it straight ahead for `seconds`.
    void RunLevel(int level, int count, double seconds) {
        game::SaveManager::PlayerProgressData().UnlockedLevel = level;
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        game::PlaySceneController* session = game::PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        rt->RunSeconds(0.3, FRAME);
        game::IPlayerCrowd* crowd = session->GetCharacterController();
        ASSERT_NE(crowd, nullptr);
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        rt->RunSeconds(0.3, FRAME);
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        rt->RunSeconds(seconds, FRAME);
    }
    engine::Image Shoot(const std::string& name) {
        engine::Image shot;
        EXPECT_TRUE(renders->CaptureFrame(shot));
        const std::string path = std::string(CROWDRUN_ARTIFACTS_DIR) + "/" + name + ".png";
        EXPECT_TRUE(engine::PngFile::Write(path, shot));
        std::printf("saved %s\n", path.c_str());
        return shot;
    }

    engine::Window window;
    engine::MemorySettingsStore store;
    std::unique_ptr<engine::Runtime> rt;
    engine::RenderSystem* renders = nullptr;
};

} // namespace

TEST_F(TrackObjectsShots, CrusherAndSpinningHammer) {
    RunLevel(6, 40, 3.5);
    const engine::Image shot = Shoot("track_crusher");
    EXPECT_GT(Share(shot, Reddish), 0.3) << "the crusher's red head and beam";
}

TEST_F(TrackObjectsShots, JumpPadBeforeTheSlidingBridge) {
    RunLevel(5, 40, 3.8);
    const engine::Image shot = Shoot("track_jump_pad");
    EXPECT_GT(Share(shot, Yellowish), 0.3) << "the yellow springboards";
}

TEST_F(TrackObjectsShots, RangerPadWithItsBoxesAndTheDrawbridge) {
    RunLevel(10, 60, 2.2);
    const engine::Image shot = Shoot("track_ranger_pad");
    EXPECT_GT(Share(shot, Greenish), 0.3) << "the ranger pad's floor";
    EXPECT_GT(Share(shot, Woody), 0.3) << "the wooden boxes";
}
