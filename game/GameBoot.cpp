#include "game/GameBoot.h"

#include "engine/runtime/Runtime.h"

namespace game {

namespace {
// Until the splash scene exists the game boots into an empty scene of its own.
constexpr const char* BOOT_SCENE = "Boot";
} // namespace

bool RegisterGame(engine::Runtime& runtime, const GameBootOptions& options) {
    auto& scenes = runtime.Scenes();
    scenes.RegisterScene(BOOT_SCENE, [](engine::Runtime&, engine::Scene&) {});
    const std::string& first = options.startScene.empty() ? std::string(BOOT_SCENE) : options.startScene;
    return scenes.LoadScene(first);
}

} // namespace game
