/*
 * Emits, moves and retires particles on the CPU. LateUpdate passes the frame's delta time to
 * Simulate, which ages and moves the live particles, compacts the list, then turns the emission
 * rate into a whole number for Emit. Play restarts the cycle and sends its burst through the same
 * Emit, so maxParticles limits both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

/// Uniform direction on the unit sphere.
glm::vec3 RandomDirection(Random& rng) {
    // Equal steps in z cover equal areas of a sphere, so a uniform z and angle do not crowd the
    // poles.
    float z = rng.Range(-1.0f, 1.0f);
    float a = rng.Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
} // namespace

void ParticleSystem::Awake() {
    if (settings.playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    // Live particles are kept, so playing again adds a new burst to them.
    _playing = true;
    _playTime = 0.0f;
    _emitCarry = 0.0f;
    Emit(settings.burstCount);
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    Random& rng = GetRuntime().GetRandom();
    const Transform& t = GetTransform();
    glm::vec3 origin = t.Position();
    glm::quat rotation = t.Rotation();
    // The object's scale sizes the whole effect: where particles start, how fast they fly and
    // how big they are (by its x scale, as a uniform scale).
    const float scale = std::max(0.0f, t.LossyScale().x);
    int room = std::max(0, settings.maxParticles - static_cast<int>(_particles.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        glm::vec3 offset, direction;
        if (settings.shape == ParticleShape::Sphere) {
            direction = RandomDirection(rng);
            // The cube root spreads starts evenly through the volume: a value of 0.125 gives half
            // the radius, within which an eighth of the ball lies.
            offset = direction * (settings.shapeRadius * scale * std::cbrt(rng.Value()));
        } else {
            // A direction inside the cone around +z, uniform over the cap's area.
            float cosMax = std::cos(std::clamp(settings.coneAngle, 0.0f, 180.0f) * DEG_TO_RAD);
            float cz = rng.Range(cosMax, 1.0f);
            float a = rng.Range(0.0f, 6.2831853f);
            float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
            direction = {sz * std::cos(a), sz * std::sin(a), cz};
            // On a disc the square root does the same for area: 0.25 gives half the radius.
            float rr = settings.shapeRadius * scale * std::sqrt(rng.Value());
            float b = rng.Range(0.0f, 6.2831853f);
            offset = {rr * std::cos(b), rr * std::sin(b), 0.0f};
        }
        Particle p;
        p.position = origin + rotation * offset;
        p.velocity = rotation * direction * (settings.startSpeed * scale);
        p.color = Color::Lerp(settings.startColorA, settings.startColorB, rng.Value());
        p.size = settings.startSize * scale;
        p.age = 0.0f;
        p.lifetime = std::max(1e-3f, settings.lifetime);
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f)
        return;
    glm::vec3 gravity(0.0f, -GRAVITY * settings.gravityModifier, 0.0f);
    size_t kept = 0;
    // Survivors slide down over expired entries in one pass and keep their order.
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (!_playing)
        return;
    float emitTime = dt;
    _playTime += dt;
    if (_playTime >= settings.duration) {
        if (settings.looping) {
            _playTime = std::fmod(_playTime, std::max(settings.duration, 1e-3f));
        } else {
            // Only the part of dt before the end emits: with duration 1, a step of 0.1 that
            // reaches 1.05 leaves 0.05.
            emitTime = std::max(0.0f, dt - (_playTime - settings.duration));
            _playing = false;
        }
    }
    // The fraction carries over, so low rates still emit: 50 per second over 0.03 s gives 1.5,
    // which emits 1 and keeps 0.5.
    _emitCarry += settings.emissionRate * emitTime;
    int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    // Emitting after the move means new particles stay at their start position with age 0 until
    // the next step.
    Emit(n);
}

void ParticleSystem::LateUpdate() {
    Simulate(GetRuntime().GetTime().DeltaTime());
}

void ParticleSystem::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Register(this);
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find(GetRuntime()))
        rs->Unregister(this);
}

} // namespace engine
