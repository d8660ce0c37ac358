#include "app/WindowRunner.h"

#include "app/InputScriptFile.h"
#include "app/StartupClock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/ISdlEventListener.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/image/Image.h"
#include "engine/image/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Runtime.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/screens/HomeScreenProbe.h"

namespace app {

namespace {
constexpr int DEFAULT_TARGET_FPS = 60;
constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
constexpr int UNTIL_HOME_FRAME_LIMIT = 60 * 30;
constexpr int MINIMISED_FPS = 10;

/// Hands the window's events to the touch input service.
class TouchInputFeed : public engine::ISdlEventListener {
public:
    explicit TouchInputFeed(engine::TouchInput& input) : _input(input) {}
    void FeedSdlEvent(const SDL_Event& event) override { _input.FeedSdlEvent(event); }

private:
    engine::TouchInput& _input;
};

/// One line naming the file and why, and the exit code of a screenshot run that failed.
int ScreenshotFailed(const std::string& path, const std::string& why) {
    engine::Log::Error("crowdrun: the screenshot '" + path + "' was not saved: " + why);
    return EXIT_NO_SCREENSHOT;
}

/// Writes `shot` as a PNG file; false with the system's reason in `error`. The file is closed
/// before success is reported, so a full disk is noticed too.
bool WriteScreenshot(const std::string& path, const engine::Image& shot, std::string& error) {
    std::string bytes = engine::PngFile::Encode(shot);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int writeErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

int NoWindow(const std::string& problem) {
    engine::Log::Error("crowdrun: cannot start the window mode: " + problem +
                       ". Run with --headless to play without a window.");
    return EXIT_NO_WINDOW;
}
} // namespace

int RunWindow(const CommandLine& cmd) {
    engine::RuntimeOptions options = game::GameRuntimeOptions();
    options.headless = false;
    options.seed = cmd.seed;
    // The window (and its GL context) is declared first so that it outlives the runtime and
    // the renderer's GPU objects are freed while the context still exists.
    engine::Window window;
    engine::WindowOptions windowOptions;
    windowOptions.title = options.windowTitle;
    std::string error;
    if (!window.Open(windowOptions, error))
        return NoWindow(error);
    auto backend = std::make_unique<engine::GlRenderBackend>();
    if (!backend->Initialize(window.ShaderDialect(), error))
        return NoWindow(error);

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

    game::GameBootOptions boot;
    boot.dataDir = cmd.dataDir;
    boot.startScene = cmd.scene;
    boot.startLevel = cmd.level;
    boot.servicesProfile = cmd.servicesProfile;
    boot.adsProfile = cmd.adsProfile;
    boot.remoteConfigSource = cmd.remoteConfig;
    if (!game::RegisterGame(runtime, boot))
        return 1;

    int frames = cmd.frames;
    if (frames < 0 && cmd.seconds < 0 && !cmd.screenshot.empty())
        frames = DEFAULT_SCREENSHOT_FRAMES;
    // A start-up timing run that never reaches the home screen still ends.
    if (cmd.untilHome && frames < 0 && cmd.seconds < 0)
        frames = UNTIL_HOME_FRAME_LIMIT;
    std::printf("crowdrun: window %dx%d, %s, vsync %s\n", runtime.GetScreen().Width(),
                runtime.GetScreen().Height(), window.Description().c_str(), window.VsyncOn() ? "on" : "off");

    int target = runtime.GetTime().TargetFrameRate();
    engine::FramePacer pacer(target > 0 ? target : DEFAULT_TARGET_FPS);
    int frame = 0;
    auto runEnds = [&] {
        return runtime.QuitRequested() || (frames >= 0 && frame >= frames) ||
               (cmd.seconds >= 0 && runtime.GetTime().UnscaledTime() >= cmd.seconds);
    };
    float dt = pacer.Tick();
    bool drawn = false; // whether the last frame drew a picture (a paused one draws none)
    while (!runEnds()) {
        drawn = !runtime.Paused();
        runtime.Frame(dt);
        ++frame;
        // The run's last picture is the screenshot, whichever limit ends the run.
        if (runEnds() && !cmd.screenshot.empty())
            break;
        // A paused frame drew nothing: keep showing the last picture.
        if (drawn)
            window.SwapBuffers();
        // Start-up timing ends once the home screen's first interactive frame is on screen.
        if (cmd.untilHome && drawn && game::HomeScreenProbe::IsInteractive()) {
            StartupClock::ReportHomeScreen(runtime.GetTime().FrameCount(), cmd.started);
            return 0;
        }
        // Minimised or in the background the game only listens for its return: a trickle
        // of frames is enough.
        int fps = runtime.GetTime().TargetFrameRate();
        bool idle = windowSystem->Minimised() || runtime.Paused();
        pacer.SetTargetFps(idle ? MINIMISED_FPS : (fps > 0 ? fps : DEFAULT_TARGET_FPS));
        dt = pacer.Tick();
    }
    if (cmd.untilHome) {
        std::fprintf(stderr, "crowdrun: the run ended before the home screen came up\n");
        return 3;
    }
    if (cmd.screenshot.empty())
        return 0;
    if (frame == 0)
        return ScreenshotFailed(cmd.screenshot, "the run ended before its first frame");
    if (!drawn)
        return ScreenshotFailed(cmd.screenshot, "the game was paused (the window lost focus) at the end");
    engine::Image shot;
    if (!renderSystem->CaptureFrame(shot))
        return ScreenshotFailed(cmd.screenshot, "the frame could not be read back");
    if (!WriteScreenshot(cmd.screenshot, shot, error))
        return ScreenshotFailed(cmd.screenshot, error);
    window.SwapBuffers();
    const engine::FrameStats& s = renderSystem->LastStats();
    std::printf("crowdrun: saved %s (%dx%d) after %d frames: %d draw calls, %d instances\n",
                cmd.screenshot.c_str(), shot.Width(), shot.Height(), frame, s.drawCalls, s.instances);
    return 0;
}

} // namespace app
