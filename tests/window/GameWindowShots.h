#pragma once
// A hidden 540x960 window with the OpenGL renderer and the real game content on a fresh
// runtime: the base of the window tests that photograph the game and keep their shots in
// build/artifacts/ (CROWDRUN_ARTIFACTS_DIR).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace shots {

inline constexpr float FRAME = 1.0f / 60.0f;

/// Share of the picture's pixels that pass `test`, in percent.
inline double Share(const engine::Image& img, const std::function<bool(const engine::Color&)>& test) {
    long hits = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            hits += test(img.GetPixel(x, y));
    return 100.0 * static_cast<double>(hits) / (static_cast<double>(img.Width()) * img.Height());
}

class GameWindowShots : public ::testing::Test {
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
    /// Saves the frame drawn last as build/artifacts/<name>.png and returns it.
    engine::Image SaveShot(const std::string& name) {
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

} // namespace shots
