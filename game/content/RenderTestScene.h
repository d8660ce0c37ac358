#pragma once
// A fixed scene that exercises the renderer: a road, a two-colour instanced crowd, a gate sign
// and a screen button. The window check and the rendering benchmark draw it; `--scene
// RenderTest` opens it in either mode.

#include <string>

namespace engine {
class Runtime;
class SceneManager;
} // namespace game

namespace game {

/// The crowd's two colours; the screenshot check looks for both.
struct RenderTestColors {
    static constexpr float LEFT[3] = {0.15f, 0.35f, 1.0f};  ///< blue half
    static constexpr float RIGHT[3] = {1.0f, 0.28f, 0.12f}; ///< red half
};

inline constexpr const char* RENDER_TEST_SCENE = "RenderTest";

/// Builds the scene's objects into the scene being built: a camera behind the crowd, a grey
/// road along +z, `crowdSize` flip-book stickmen in a block (left half blue, right half red,
/// through per-renderer colour overrides on one shared material), a green gate sign with a
/// white world label over the road, two toon-shaded boulders, confetti particles, and a canvas with a "Play"
/// button and a Chinese unlock banner in white text (drawn when a UiSystem runs).
void BuildRenderTestScene(engine::Runtime& runtime, int crowdSize);
/// Registers RENDER_TEST_SCENE (2,000 stickmen) with `scenes`.
void RegisterRenderTestScene(engine::SceneManager& scenes);

} // namespace game
