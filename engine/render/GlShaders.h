#pragma once
// GLSL sources of the OpenGL renderer, written once for desktop GL 3.3 core and GL ES 3.0.

#include <string>

namespace engine::glsl {

/// Which dialect a source is completed for: the bodies keep to what both accept
/// (explicit attribute locations, `in` / `out`, `texture()`, precision qualifiers).
enum class Dialect { Desktop330, Es300 };

/// The `#version` line (and for ES the default precisions) followed by `defines` and `body`.
std::string Complete(Dialect dialect, const char* defines, const char* body);

/// Lit or unlit instanced meshes (the crowd, the track, sprites and particles).
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
/// Overlay triangles: the UI in pixels and world labels.
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;

} // namespace engine::glsl
