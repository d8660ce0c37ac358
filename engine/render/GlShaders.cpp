/*
 * Holds the GLSL bodies of the mesh and overlay shaders and assembles them into complete sources.
 * The bodies carry no version line, so Complete has to run on each before it is compiled.
 * Attribute locations and uniform names must agree with those the backend binds and looks up,
 * since nothing checks them at build time.
 */
#include "engine/render/GlShaders.h"

namespace engine::glsl {

// The order is fixed: GLSL wants `#version` ahead of everything else, and `defines` must precede
// `body` for its `#ifdef` tests to see them.
std::string Complete(Dialect dialect, const char* defines, const char* body) {
    std::string s = dialect == Dialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    // Precision qualifiers are required by ES and accepted (ignored) by desktop GLSL 3.30.
    s += "precision highp float;\nprecision mediump sampler2D;\n";
    s += defines;
    s += body;
    return s;
}

// Locations 0 to 2 advance per vertex and 3 to 9 per instance, with the model matrix arriving as
// four columns. Flipping v turns a mesh's bottom row, v = 0, into 1, the last row of a top-first
// picture.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iHColor;
layout(location = 9) in vec4 iSColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vHColor;
out vec4 vSColor;
out vec3 vWorld;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The crowd scales uniformly, so the model matrix itself turns normals well enough.
    vNormal = mat3(model) * aNormal;
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = iColor;
    vHColor = iHColor;
    vSColor = iSColor;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Worked values: with fog from 10 to 60, a pixel at distance 35 is half fog. Threshold 0 and
// smoothness 0.08 blend the tones between -0.08 and 0.08 of the light term. A soft disc at radius
// 0.6 keeps half its alpha.
const char* const MESH_FRAGMENT = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vHColor;
in vec4 vSColor;
in vec3 vWorld;

uniform sampler2D uTexture;
uniform float uUseTexture;
uniform float uAlphaOnly;
uniform float uSoftDisc; // particles: a round puff instead of the square quad
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec2 uToon;      // threshold, smoothness
uniform vec4 uFogColor;
uniform vec3 uFog;       // start, end, on (0 or 1)

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uAlphaOnly > 0.5)
        texel = vec4(1.0, 1.0, 1.0, texel.a);
    vec4 base = vColor * mix(vec4(1.0), texel, uUseTexture);
    if (uSoftDisc > 0.5) {
        // Solid in the middle, fading smoothly to nothing on the circle the quad's edges
        // touch, so no corner or straight edge ever shows.
        float r = length(vUv * 2.0 - 1.0);
        base.a *= 1.0 - smoothstep(0.2, 1.0, r);
    }
    vec3 rgb = base.rgb;
#ifdef TOON
    // Two tones: the lit side tinted by the highlight colour, the far side by the shadow
    // colour, with a narrow soft edge between them.
    float ndl = dot(normalize(vNormal), -uLightDirection);
    float lit = smoothstep(uToon.x - uToon.y, uToon.x + uToon.y, ndl);
    rgb *= mix(vSColor.rgb, vHColor.rgb, lit);
#endif
    // Distance per pixel, not per vertex: the road's few long triangles span the whole fog range.
    float eyeDistance = length(vWorld - uCameraPosition);
    float fog = uFog.z * clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor.rgb, fog);
    fragColor = vec4(rgb, base.a);
}
)";

// Passes uv through unflipped, unlike the mesh shader, because overlay uvs already count from the
// top row.
const char* const OVERLAY_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uMatrix;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// If the distance changes by 0.05 across a pixel, w is 0.03 and alpha rises between 0.47 and 0.53.
// The 1/512 floor keeps the two smoothstep edges apart where the field is flat; equal edges are
// undefined in GLSL.
const char* const OVERLAY_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uUseTexture;
uniform float uAlphaOnly;
uniform float uDistanceField;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    if (uAlphaOnly > 0.5)
        texel = vec4(1.0, 1.0, 1.0, texel.a);
    if (uDistanceField > 0.5) {
        // Glyph fields hold 0.5 on the outline, more inside. The soft band is about a screen
        // pixel wide whatever the scale (from how fast the distance changes across this
        // pixel), so magnified labels keep crisp edges and small ones stay smooth.
        float d = texel.a;
        float w = max(0.6 * length(vec2(dFdx(d), dFdy(d))), 1.0 / 512.0);
        texel = vec4(1.0, 1.0, 1.0, smoothstep(0.5 - w, 0.5 + w, d));
    }
    fragColor = vColor * mix(vec4(1.0), texel, uUseTexture);
}
)";

} // namespace engine::glsl
