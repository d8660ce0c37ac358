// Builds the renderer's shaders in an OpenGL ES 3.0 context and in a desktop 3.3 core context
// (Mesa offers both under Xvfb), so the shared shader sources stay inside the common subset.
#include <cstdio>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"

int main() {
    int failures = 0;
    for (bool gles : {false, true}) {
        engine::WindowOptions options;
        options.hidden = true;
        options.gles = gles;
        const char* name = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
        engine::Window window;
        std::string error;
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "shader_dialect_check: %s: %s\n", name, error.c_str());
            ++failures;
            continue;
        }
        engine::GlRenderBackend backend;
        if (!backend.Initialize(window.ShaderDialect(), error)) {
            std::fprintf(stderr, "shader_dialect_check: %s: %s\n", name, error.c_str());
            ++failures;
            continue;
        }
        std::printf("shader_dialect_check: %s: shaders built (%s)\n", name, window.Description().c_str());
    }
    return failures == 0 ? 0 : 1;
}
