/*
 * Runs a burst of particles on a UI canvas. Play rebuilds the list with random starts; each frame
 * Update hands the frame time to Simulate, which ages, moves and removes particles, and Populate
 * then draws those left. Whether a target is set decides between free flight ended by age and a
 * timed flight to the target's centre. Age drives it all: the start of homing, the fade, and, once
 * negative, the removal.
 */
#include "game/screens/UiParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr float DEG_TO_RAD = 3.14159265f / 180.0f;
} // namespace

void UiParticleEffect::Play() {
    engine::Random& random = GetRuntime().GetRandom();
    _particles.clear();
    _arrived = 0;
    RefreshTargetPoint();
    for (int i = 0; i < burstCount; ++i) {
        Particle p;
        p.position = {random.Range(-startArea.x, startArea.x), random.Range(-startArea.y, startArea.y)};
        const float direction = random.Range(0.0f, 360.0f) * DEG_TO_RAD;
        const float speed = random.Range(minSpeed, maxSpeed);
        // The bias is added after scaling, so the speed range holds only for the random part of
        // the velocity.
        p.velocity = glm::vec2(std::cos(direction), std::sin(direction)) * speed + startVelocityBias;
        p.color = engine::Color::Lerp(colorA, colorB, random.Value());
        p.size = random.Range(minSize, maxSize);
        p.spin = maxSpin > 0.0f ? random.Range(-maxSpin, maxSpin) : 0.0f;
        p.angle = random.Range(0.0f, 360.0f);
        // With the default timings, particle 0 turns for the target at 0.35 s and particle 19 at
        // 0.35 + 19 x 0.03 = 0.92 s, so they arrive as a stream.
        p.homingAt = homingDelay + homingStagger * static_cast<float>(i);
        _particles.push_back(p);
    }
}

void UiParticleEffect::Stop() {
    _particles.clear();
}

void UiParticleEffect::RefreshTargetPoint() {
    engine::ui::RectTransform* goal = target.Get();
    engine::ui::RectTransform* self = GetRectTransform();
    glm::vec2 local;
    // A target or effect scaled to nothing has no point; the last known one stays.
    if (goal != nullptr && self != nullptr && self->ScreenToLocal(goal->ScreenCenter(), local))
        _targetPoint = local;
}

void UiParticleEffect::Simulate(float dt) {
    if (_particles.empty() || dt <= 0.0f)
        return;
    const bool hasTarget = static_cast<bool>(target);
    if (hasTarget)
        RefreshTargetPoint();
    int arrivedNow = 0;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long frame from
    // reversing the flight.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.angle += p.spin * dt;
        if (hasTarget && p.age >= p.homingAt) {
            if (!p.homing) {
                p.homing = true;
                // The start of the homing path is fixed once, while the target point is refreshed
                // every step, so the path bends after a moving target and still ends on it.
                p.homingFrom = p.position;
            }
            // The tiny minimum avoids a division by zero when the duration is 0; such a particle
            // arrives almost at once.
            const float u = std::min(1.0f, (p.age - p.homingAt) / std::max(homingDuration, 1e-4f));
            // Slow start, fast finish: the coin is pulled into the counter.
            const float eased = u * u;
            p.position = p.homingFrom + (_targetPoint - p.homingFrom) * eased;
            if (u >= 1.0f) {
                p.age = -1.0f; // marks the arrival for the sweep below
                ++arrivedNow;
            }
            continue;
        }
        p.velocity *= keep;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        if (!hasTarget && p.age >= lifetime)
            p.age = -2.0f;
    }
    // Any negative age means removal, whether by arrival or by expiry; only arrivals were counted
    // above.
    std::erase_if(_particles, [](const Particle& p) { return p.age < 0.0f; });
    // Listeners run after the sweep, so one that stops or replays the effect finds it settled.
    for (int i = 0; i < arrivedNow; ++i) {
        ++_arrived;
        if (onParticleArrived)
            onParticleArrived();
    }
}

void UiParticleEffect::Update() {
    Simulate(GetRuntime().GetTime().DeltaTime());
}

void UiParticleEffect::Populate(const engine::ui::UiDrawContext& context) {
    const engine::Color tint = DrawColor(context);
    const engine::Image* texture = sprite.Valid() ? sprite.texture.get() : nullptr;
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : _particles) {
        float alpha = 1.0f;
        if (!target && fadeOutFraction > 0.0f && lifetime > 0.0f) {
            // With a lifetime of 1.5 and a fraction of 0.3 the fade starts at 1.05 s; at 1.275 s,
            // 0.15 of the life is left and alpha is 0.5.
            const float left = 1.0f - p.age / lifetime;
            alpha = std::clamp(left / fadeOutFraction, 0.0f, 1.0f);
        }
        const engine::Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                              p.color.a * tint.a * alpha};
        if (c.a <= 0.0f)
            continue;
        const float half = p.size * 0.5f;
        const float s = std::sin(p.angle * DEG_TO_RAD) * half, co = std::cos(p.angle * DEG_TO_RAD) * half;
        // Two perpendicular half edges, turned by the particle's angle; their sums and differences
        // give the corners in the same order as the uvs.
        const glm::vec2 ax{co, s}, ay{-s, co};
        const glm::vec2 local[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                    p.position - ax + ay};
        context.Quad(local, uvs, texture, false, c);
    }
}

} // namespace game
