#include "app/WindowRunner.h"

#include "app/InputScriptFile.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ISdlEventListener.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/runtime/Runtime.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"

namespace app {

namespace {
constexpr int DEFAULT_TARGET_FPS = 60;
constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr int MINIMISED_FPS = 10;

/// Hands the window's events to the touch input service.
class TouchInputFeed : public engine::ISdlEventListener {
public:
    explicit TouchInputFeed(engine::TouchInput& input) : _input(input) {}
    void FeedSdlEvent(const SDL_Event& event) override { _input.FeedSdlEvent(event); }

private:
    engine::TouchInput& _input;
};

int NoWindow(const std::string& problem) {
    engine::Log::Error("crowdrun: cannot start the window mode: " + problem +
                       ". Run with --headless to play without a window.");
    return EXIT_NO_WINDOW;
}
} // namespace

int RunWindow(const CommandLine& cmd) {
    // The window (and its GL context) is declared first so that it outlives the runtime and
    // the renderer's GPU objects are freed while the context still exists.
    engine::Window window;
    std::string error;
    if (!window.Open(engine::WindowOptions{}, error))
        return NoWindow(error);
    auto backend = std::make_unique<engine::GlRenderBackend>();
    if (!backend->Initialize(window.ShaderDialect(), error))
        return NoWindow(error);

    engine::RuntimeOptions options;
    options.headless = false;
    options.seed = cmd.seed;
    engine::Runtime runtime(options);
    // System order is frame order: the window polls events first so that they reach the
    // input service (and through it the UI) in the same frame; the game's services follow.
    auto* windowSystem = runtime.AddSystem(std::make_unique<engine::WindowSystem>(&window));
    engine::RenderSystem* renderSystem = &game::InstallGameSystems(runtime, std::move(backend));
    engine::TouchInput* touch = runtime.GetSystem<engine::TouchInput>();
    if (!LoadInputScriptFile(cmd.inputScript, runtime))
        return 64;
    std::unique_ptr<TouchInputFeed> touchFeed;
    if (touch != nullptr) {
        touchFeed = std::make_unique<TouchInputFeed>(*touch);
        windowSystem->AddListener(touchFeed.get());
        touch->SetMouseScale(window.PixelsPerPoint());
    }
    windowSystem->RefreshScreenSize(runtime);
    engine::RegisterRenderTestScene(runtime.Scenes());

    game::GameBootOptions boot;
    boot.dataDir = cmd.dataDir;
    boot.startScene = cmd.scene;
    boot.servicesProfile = cmd.servicesProfile;
    boot.remoteConfigSource = cmd.remoteConfig;
    if (!game::RegisterGame(runtime, boot))
        return 1;

    int frames = cmd.frames;
    if (frames < 0 && cmd.seconds < 0 && !cmd.screenshot.empty())
        frames = DEFAULT_SCREENSHOT_FRAMES;
    std::printf("crowdrun: window %dx%d, %s, vsync %s\n", runtime.GetScreen().Width(),
                runtime.GetScreen().Height(), window.Description().c_str(), window.VsyncOn() ? "on" : "off");

    int target = runtime.GetTime().TargetFrameRate();
    engine::FramePacer pacer(target > 0 ? target : DEFAULT_TARGET_FPS);
    int frame = 0;
    int exitCode = 0;
    float dt = pacer.Tick();
    while (!runtime.QuitRequested()) {
        if (frames >= 0 && frame >= frames)
            break;
        if (cmd.seconds >= 0 && runtime.GetTime().UnscaledTime() >= cmd.seconds)
            break;
        runtime.Frame(dt);
        ++frame;
        bool last = (frames >= 0 && frame == frames) || runtime.QuitRequested();
        if (last && !cmd.screenshot.empty()) {
            engine::Image shot;
            if (!renderSystem->CaptureFrame(shot) || !engine::PngFile::Write(cmd.screenshot, shot)) {
                engine::Log::Error("crowdrun: the screenshot '" + cmd.screenshot + "' could not be saved");
                exitCode = 1;
            } else {
                const engine::FrameStats& s = renderSystem->LastStats();
                std::printf("crowdrun: saved %s (%dx%d) after %d frames: %d draw calls, %d instances\n",
                            cmd.screenshot.c_str(), shot.Width(), shot.Height(), frame, s.drawCalls,
                            s.instances);
            }
        }
        window.SwapBuffers();
        // A minimised window shows nothing: keep the game alive at a trickle of frames.
        int fps = runtime.GetTime().TargetFrameRate();
        pacer.SetTargetFps(windowSystem->Minimised() ? MINIMISED_FPS : (fps > 0 ? fps : DEFAULT_TARGET_FPS));
        dt = pacer.Tick();
    }
    if (!cmd.screenshot.empty() && frame == 0) {
        engine::Log::Error("crowdrun: no frame was drawn, so no screenshot was saved");
        exitCode = 1;
    }
    return exitCode;
}

} // namespace app
