#pragma once
// The SDL2 window with its OpenGL 3.3 core context.

#include <string>

#include "engine/render/GlShaders.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title; ///< the game names its window (RuntimeOptions::windowTitle)
    int width = 540; ///< portrait by default, like a phone
    int height = 960;
    bool resizable = true;
    bool hidden = false; ///< for benchmarks that need a context but no visible window
    bool vsync = true;
    /// Ask for an OpenGL ES 3.0 context instead of desktop 3.3 core (what a phone gets; on a
    /// desktop with Mesa it checks that the shaders build for ES too).
    bool gles = false;
};

/// Opens the window and makes its GL context current on the calling thread. Failure is a
/// normal outcome (no display, no GL 3.3): Open returns false with a sentence saying which.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options, std::string& error);
    bool IsOpen() const { return _window != nullptr; }
    void Close();

    /// Shows the frame just drawn (waits for the display's refresh when vsync is on).
    void SwapBuffers();
    /// Size of the drawing surface in pixels (differs from the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Drawable pixels per window coordinate (mouse positions come in window coordinates).
    float PixelsPerPoint() const;
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return _fullscreen; }
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool VsyncOn() const { return _vsync; }
    /// The shader dialect the context runs (desktop here; ES on a phone port).
    glsl::Dialect ShaderDialect() const { return _gles ? glsl::Dialect::Es300 : glsl::Dialect::Desktop330; }
    /// The context's renderer and version, for logs and benchmarks.
    const std::string& Description() const { return _description; }
    SDL_Window* Handle() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    bool _fullscreen = false;
    bool _vsync = false;
    bool _gles = false;
    std::string _description;
};

} // namespace engine
