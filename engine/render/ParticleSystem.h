#pragma once
// Simple particle effects: bursts and continuous emission of soft coloured puffs that fly and fade.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Where new particles start and which way they fly.
enum class ParticleShape : uint8_t {
    Sphere, ///< anywhere in a ball of `shapeRadius`, flying outwards
    Cone,   ///< from a disc of `shapeRadius`, flying along the object's +z within `coneAngle`
};

/// How a particle system emits. Times are seconds of game time, sizes and speeds world units.
struct ParticleSettings {
    int burstCount = 0;        ///< particles emitted at once by Play()
    float emissionRate = 0.0f; ///< particles per second while playing
    float duration = 1.0f;     ///< seconds of continuous emission per cycle
    bool looping = false;      ///< emission restarts after `duration`
    bool playOnAwake = true;
    Color startColorA = Color::White(); ///< each particle takes a random colour between A and B
    Color startColorB = Color::White();
    float startSize = 0.2f;
    float startSpeed = 3.0f;
    float lifetime = 1.0f;
    float gravityModifier = 0.0f; ///< multiplies 9.81 units/s^2 downwards
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f; ///< degrees from the axis
    /// Alpha falls to 0 over the last part of each particle's life (0 keeps it solid).
    float fadeOutFraction = 0.3f;
    int maxParticles = 1000;
};

/// Particles live in world space once emitted (a moving emitter leaves a trail). The object's
/// rotation aims the shape and its (x) scale sizes the effect: start positions, speeds and sizes
/// are multiplied by it at emission; gravity is not. Simulated in
/// LateUpdate with scaled game time; the render system draws every particle of one material as
/// instances of one camera-facing quad.
class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSettings& s) : settings(s) {}

    ParticleSettings settings;
    /// Optional; null uses the render system's plain blended one. Without a texture of its own
    /// every particle is drawn as a soft round puff; a texture gives it the texture's shape.
    std::shared_ptr<Material> material;

    /// Emits the burst and starts continuous emission.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle at once.
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _playing; }
    /// Emits `count` particles now (capped at maxParticles live ones).
    void Emit(int count);
    /// Advances every particle by `dt` seconds and emits what the rate asks for.
    void Simulate(float dt);

    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class RenderList;

    std::vector<Particle> _particles;
    bool _playing = false;
    float _playTime = 0.0f;
    float _emitCarry = 0.0f;
    int _renderSlot = -1;
};

} // namespace engine
