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
    /// Shrinks the crowd to half size.
    static constexpr const char* SCALE_GATE = "ScaleGate";
    /// A character's music gate and black gate: the prefix and the character's name.
    static constexpr const char* MUSIC_GATE_PREFIX = "MusicGate_";
    static constexpr const char* BLACK_GATE_PREFIX = "BlackGate_";
    /// The characters of the player data, in its order.
    static constexpr const char* CHARACTERS[] = {"Bopper", "Clank", "Dizzy",  "Echo",  "Fizz",   "Gobo",
                                                 "Hoot",   "Jinx",  "Kazoo", "Loopy", "Mumble", "Nacho"};
};

/// Registers "LevelObjects/MultiplierGate": a blue translucent panel between two posts with a
/// big sign-and-value label, and a trigger box as wide as the gate; "LevelObjects/ScaleGate"
/// (violet, "SMALL"); and for every character "MusicGate_<name>" (a panel in the character's
/// own hue with its name) and "BlackGate_<name>" (a black panel, the name in red).
void RegisterGateTemplates(engine::Resources& resources);

} // namespace game
