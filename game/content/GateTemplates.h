#pragma once
// The gates that stand across the road as templates, under the track objects' resource folder.

namespace engine {
class Resources;
}

namespace game {

/// Identifiers of the gate templates (the "ObjectID" of a level's entry).
struct GateTemplateIds {
    /// An add or multiply gate; its record picks which, its value and its width.
    static constexpr const char* MULTIPLIER_GATE = "MultiplierGate";
};

/// Registers "LevelObjects/MultiplierGate": a blue translucent panel between two posts with a
/// big sign-and-value label, and a trigger box as wide as the gate.
void RegisterGateTemplates(engine::Resources& resources);

} // namespace game
