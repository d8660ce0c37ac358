#include "game/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/SdlRumbleHaptics.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace game {

engine::RenderSystem& InstallGameSystems(engine::Runtime& runtime,
                                         std::unique_ptr<engine::IRenderBackend> backend,
                                         engine::AudioOutput headlessSound) {
    runtime.AddSystem(std::make_unique<engine::TouchInput>());
    runtime.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::ui::UiSystem::Install(runtime);
    if (!backend)
        backend = std::make_unique<engine::NullRenderBackend>();
    auto* render = runtime.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    // Headless runs mix into memory on the frame clock (silent, and the same on every machine)
    // unless the run asks to be heard.
    engine::AudioDeviceOptions audio;
    audio.output = runtime.Options().headless ? headlessSound : engine::AudioOutput::Device;
    runtime.AddSystem(std::make_unique<engine::AudioSystem>(audio));
    // Headless runs never vibrate; a window looks for a rumble device, and hears through the
    // window's events of one plugged in later.
    std::unique_ptr<engine::IHapticsBackend> haptics;
    if (!runtime.Options().headless) {
        haptics = engine::Haptics::DetectBackend();
        auto* rumble = dynamic_cast<engine::SdlRumbleHaptics*>(haptics.get());
        auto* window = runtime.GetSystem<engine::WindowSystem>();
        if (rumble != nullptr && window != nullptr)
            window->AddListener(rumble);
    }
    runtime.AddSystem(std::make_unique<engine::Haptics>(std::move(haptics)));
    return *render;
}

} // namespace game
