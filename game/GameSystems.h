#pragma once
// The engine services every run of the game joins to its runtime, in frame order.

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/render/IRenderBackend.h"

namespace engine {
class Runtime;
class RenderSystem;
} // namespace engine

namespace game {

/// Adds, in this order: touch input, physics, the UI, the renderer (with `backend`; the null
/// renderer when none is given), audio and haptics. The window mode adds its window system
/// first so that its events reach the input service in the same frame. Headless runtimes get
/// `headlessSound` (the virtual, silent, frame-clocked output unless a run asks to be heard
/// through the OpenAL device) and no vibration; window runtimes get the sound device and the
/// detected rumble device, which follows hot-plugging through the window system's events when
/// one was added before. Returns the renderer.
engine::RenderSystem& InstallGameSystems(engine::Runtime& runtime,
                                         std::unique_ptr<engine::IRenderBackend> backend = nullptr,
                                         engine::AudioOutput headlessSound = engine::AudioOutput::Virtual);

} // namespace game
