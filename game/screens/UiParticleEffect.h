#pragma once
// A particle burst drawn on a screen's canvas: confetti falling over a panel, or coins that
// scatter from the reward and fly into the coin counter, each arrival reported.

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

/// Lives on the screen's canvas so it draws over the panels: the engine's world particle
/// systems draw with the 3D camera, under every canvas. Particles live in the effect's own UI
/// space (canvas units around its pivot), so moving the effect moves where the next burst
/// starts. Simulated in Update on game time, drawn as one quad per particle.
///
/// Without a `target` each particle flies for `lifetime` seconds under `gravity` and `drag`
/// and fades out. With one, particle i flies free for `homingDelay` + i x `homingStagger`
/// seconds, then heads for the target's centre, reaching it `homingDuration` seconds later:
/// it disappears there and `onParticleArrived` runs once for it. All arrivals thus happen
/// within homingDelay + (burstCount - 1) x homingStagger + homingDuration seconds.
class UiParticleEffect : public engine::ui::Graphic {
public:
    struct Particle {
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        engine::Color color;
        float size = 0.0f;
        float age = 0.0f;
        float spin = 0.0f;  ///< degrees per second (confetti tumble)
        float angle = 0.0f; ///< degrees
        float homingAt = 0.0f; ///< age at which the flight to the target starts
        bool homing = false;
        glm::vec2 homingFrom{0.0f};
    };

    /// Particles Play() emits at once.
    int burstCount = 20;
    /// Each particle takes a random colour between these (multiplied by the graphic's colour).
    engine::Color colorA = engine::Color::White();
    engine::Color colorB = engine::Color::White();
    float minSize = 40.0f; ///< canvas units
    float maxSize = 60.0f;
    float minSpeed = 300.0f; ///< canvas units per second, in a random direction
    float maxSpeed = 700.0f;
    /// Added to every start velocity (confetti thrown upwards).
    glm::vec2 startVelocityBias{0.0f};
    /// Half extents of the area particles start in, around the pivot.
    glm::vec2 startArea{0.0f};
    float maxSpin = 0.0f;       ///< degrees per second, random sign
    float gravity = 0.0f;       ///< canvas units per second squared, downwards
    float drag = 0.0f;          ///< fraction of the speed lost per second
    float lifetime = 1.5f;      ///< seconds, for particles without a target
    float fadeOutFraction = 0.3f;
    /// Drawn on each particle; none draws solid squares.
    engine::ui::Sprite sprite;

    /// Where homing particles fly; none: they live out their lifetime.
    engine::Ref<engine::ui::RectTransform> target;
    float homingDelay = 0.35f;
    float homingStagger = 0.03f;
    float homingDuration = 0.5f;
    /// Runs once per particle that reaches the target (not for those cleared or stopped early).
    std::function<void()> onParticleArrived;

    /// Emits the burst.
    void Play();
    /// Removes every live particle at once; none of them arrives any more.
    void Stop();
    bool IsAlive() const { return !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Particles that reached the target since the last Play().
    int ArrivedCount() const { return _arrived; }
    /// The target's centre in the effect's UI space at the last simulation step.
    glm::vec2 TargetPoint() const { return _targetPoint; }

    /// Advances every particle by `dt` seconds.
    void Simulate(float dt);
    /// Every frame: Simulate with the game's frame time.
    void Update() override;
    void Populate(const engine::ui::UiDrawContext& context) override;

private:
    void RefreshTargetPoint();

    std::vector<Particle> _particles;
    glm::vec2 _targetPoint{0.0f};
    int _arrived = 0;
};

} // namespace game
