/*
 * Starts SDL video, creates a window and then an OpenGL context, and takes them down in the
 * reverse order. Open stops at the first stage that fails, puts the reason in error and leaves
 * nothing half open. The queries and the full screen switch work on the window Open left behind,
 * and do nothing or return neutral values when there is none.
 */
#include "engine/platform/Window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options, std::string& error) {
    // Opening again starts from nothing; otherwise the old window and context would leak when
    // their handles are overwritten.
    Close();
#ifdef __linux__
    // With neither display variable set there is no desktop to open on; trying Wayland
    // anyway only prints the client library's own complaint next to ours.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + ")";
        return false;
    }
    // Set only once the init succeeded, because SDL counts subsystem starts and Close must match
    // each with one quit.
    _videoStarted = true;
    // Without a display SDL falls back to drivers that draw nowhere; a player would get an
    // invisible game, so those count as "no display" unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy" || chosen == "evdev") &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "no display is available (only SDL's '" + chosen + "' video driver started)";
        Close();
        return false;
    }
    _gles = options.gles;
    // These attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        _gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, _gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (_window == nullptr) {
        // The message is built before Close, whose own SDL calls could replace the error text.
        error = std::string("the window could not be created with OpenGL (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    const char* wanted = _gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        error = std::string(wanted) + " is not available (" + SDL_GetError() + ")";
        Close();
        return false;
    }
    int major = 0, minor = 0;
    // glGetString needs a current context; SDL_GL_CreateContext has just made this one current.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* numbers = version;
    if (numbers != nullptr && std::strncmp(numbers, "OpenGL ES ", 10) == 0)
        numbers += 10;
    // ES drivers put "OpenGL ES " before the number and desktop drivers start with it, hence the
    // skipped 10 characters. "4.6" gives 46 and passes the desktop minimum of 33; "OpenGL ES 3.2"
    // gives 32 and passes the ES minimum of 30.
    if (numbers == nullptr || std::sscanf(numbers, "%d.%d", &major, &minor) != 2 ||
        major * 10 + minor < (_gles ? 30 : 33)) {
        error = std::string(wanted) + " is not available (the driver offers " +
                (version ? version : "no version") + ")";
        Close();
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // version cannot be null here, as a missing one returned above. A desktop "4.6" is written as
    // "OpenGL 4.6", while an ES string already carries the name.
    _description = std::string(renderer ? renderer : "unknown renderer") + ", " +
                   (std::strncmp(version, "OpenGL", 6) == 0 ? "" : "OpenGL ") + version;
    // True only if the driver accepted the interval, so VsyncOn() tells what was granted, not what
    // was asked for.
    _vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    return true;
}

// The context goes before its window, and both before the video subsystem they depend on. Each
// handle is cleared as it is released, so a second call, such as the destructor's after a failed
// Open, does nothing.
void Window::Close() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
    _fullscreen = false;
}

void Window::SwapBuffers() {
    if (_window != nullptr)
        SDL_GL_SwapWindow(_window);
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (_window != nullptr)
        SDL_GL_GetDrawableSize(_window, &width, &height);
}

float Window::PixelsPerPoint() const {
    if (_window == nullptr)
        return 1.0f;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GL_GetDrawableSize(_window, &pw, &ph);
    // A window 540 wide with a drawable 1080 wide gives 2. A zero width on either side gives 1.
    return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
    if (_window == nullptr || fullscreen == _fullscreen)
        return;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: switching full screen failed: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL succeeded, so after a failed switch ToggleFullscreen still tries the
    // same direction again.
    _fullscreen = fullscreen;
}

} // namespace engine
