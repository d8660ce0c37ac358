#pragma once
// The template of the sound and vibration manager's object.

namespace engine {
class Resources;
}

namespace game {

/// The resource path of the manager's template.
inline constexpr const char* SOUND_VIBRATION_MANAGER_TEMPLATE = "Audio/SoundVibrationManager";

/// Registers "Audio/SoundVibrationManager": the manager with its effect clips from "Sound/",
/// the template one-shot source and the two loop sources (the boss fight's loops). The boot
/// spawns it once; being persistent, it serves every scene after.
void RegisterAudioTemplates(engine::Resources& resources);

} // namespace game
