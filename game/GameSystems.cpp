#include "game/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace game {

engine::RenderSystem& InstallGameSystems(engine::Runtime& runtime,
                                         std::unique_ptr<engine::IRenderBackend> backend) {
    runtime.AddSystem(std::make_unique<engine::TouchInput>());
    runtime.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::ui::UiSystem::Install(runtime);
    if (!backend)
        backend = std::make_unique<engine::NullRenderBackend>();
    auto* render = runtime.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    // Headless runs mix into memory on the frame clock: silent, and the same on every machine.
    engine::AudioDeviceOptions audio;
    audio.output = runtime.Options().headless ? engine::AudioOutput::Virtual : engine::AudioOutput::Device;
    runtime.AddSystem(std::make_unique<engine::AudioSystem>(audio));
    runtime.AddSystem(std::make_unique<engine::Haptics>());
    return *render;
}

} // namespace game
