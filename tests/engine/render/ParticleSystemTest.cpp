/*
 * Exercises a particle emitter through bursts, steady emission, expiry, gravity, cone direction
 * and scaling. Settings go in when the emitter is created, time moves on by running frames at
 * sixty to the second, and results are read from the live particles or from the frame statistics.
 * A burst is already there when playback starts, before a frame has run, so a test that changes
 * the transform must do so before the particles are emitted.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "RenderTestFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

class ParticleFixture : public RenderFixture {
protected:
    ParticleSystem* Make(const ParticleSettings& s, glm::vec3 at = {0, 1, 5}) {
        auto* go = rt.GetWorld().CreateGameObject("Sparks");
        // The position is set before the component is added, because a burst can be emitted while
        // it is being added and its particles start from where the object is then.
        go->GetTransform().SetPosition(at);
        return go->AddComponent<ParticleSystem>(s);
    }
};

ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.burstCount = count;
    s.lifetime = lifetime;
    // Emission closes after 0.1 s, well before the shortest lifetime used here (0.5 s), so the
    // emitter is done by the time its particles expire.
    s.duration = 0.1f;
    return s;
}

} // namespace

struct BurstCase {
    int burst;
    int maxParticles;
    int expected;
};

class ParticleBursts : public ParticleFixture, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBursts, EmitTheBurstCappedAtTheMaximum) {
    ParticleSettings s = Burst(GetParam().burst, 1.0f);
    s.maxParticles = GetParam().maxParticles;
    auto* ps = Make(s);
    // Read before a frame has run: the burst must be there at once. With 250 asked for and a
    // maximum of 100, the count is 100.
    EXPECT_EQ(ps->ParticleCount(), static_cast<size_t>(GetParam().expected));
    // The statistics describe a drawn frame, so one has to run first. An empty emitter must not
    // cost a batch.
    rt.RunFrames(1);
    EXPECT_EQ(Stats().particles, GetParam().expected);
    EXPECT_EQ(Stats().batches, GetParam().expected > 0 ? 1 : 0) << "drawn instanced as quads";
}

INSTANTIATE_TEST_SUITE_P(Counts, ParticleBursts,
                         ::testing::Values(BurstCase{0, 100, 0}, BurstCase{25, 100, 25},
                                           BurstCase{250, 100, 100}));

TEST_F(ParticleFixture, ParticlesExpireAfterTheirLifetime) {
    auto* ps = Make(Burst(30, 0.5f));
    // The checks step around frame 30, which falls right on the 0.5 s lifetime, so rounding in the
    // summed time cannot decide the result.
    rt.RunFrames(29); // 0.483 s
    EXPECT_EQ(ps->ParticleCount(), 30u);
    rt.RunFrames(2); // 0.517 s
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
    rt.RunFrames(1);
    EXPECT_EQ(Stats().particles, 0);
}

TEST_F(ParticleFixture, EmissionRateOverTheDuration) {
    ParticleSettings s;
    s.emissionRate = 30.0f;
    s.duration = 1.0f;
    // Longer than the 1.5 s the test runs, so no particle expires and the count equals the number
    // emitted.
    s.lifetime = 5.0f;
    auto* ps = Make(s);
    rt.RunFrames(30); // half a second
    // 30 per second for 0.5 s gives 15; the margin of one covers a particle falling on either side
    // of a frame edge.
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 15, 1);
    rt.RunFrames(60); // emission ended at 1 s
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 30, 1);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleFixture, GravityPullsDownAndColoursStayInTheRange) {
    ParticleSettings s = Burst(200, 2.0f);
    // Without a starting speed, gravity is the sole cause of movement, so the drop can be worked
    // out by hand.
    s.startSpeed = 0.0f;
    s.gravityModifier = 1.0f;
    s.startColorA = Color(1, 0, 0, 1);
    // The two colours differ in green alone, so red and blue must stay exact while green may lie
    // anywhere between 0 and 1.
    s.startColorB = Color(1, 1, 0, 1);
    auto* ps = Make(s, {0, 10, 5});
    for (const auto& p : ps->Particles()) {
        EXPECT_FLOAT_EQ(p.color.r, 1.0f);
        EXPECT_GE(p.color.g, 0.0f);
        EXPECT_LE(p.color.g, 1.0f);
        EXPECT_FLOAT_EQ(p.color.b, 0.0f);
    }
    // One second is half the lifetime. If the particles had expired, the loop below would pass
    // without checking anything.
    rt.RunFrames(60);
    // Fallen about g t^2 / 2 = 4.9 units (explicit Euler lands a little lower).
    for (const auto& p : ps->Particles())
        EXPECT_NEAR(p.position.y, 10.0f - 4.9f, 0.3f);
}

TEST_F(ParticleFixture, ConeShapeFliesAlongTheEmitterAxis) {
    ParticleSettings s = Burst(300, 1.0f);
    s.shape = ParticleShape::Cone;
    s.coneAngle = 20.0f;
    s.startSpeed = 4.0f;
    auto* ps = Make(s);
    ps->Owner().GetTransform().SetEulerAngles({-90, 0, 0}); // +z turned to point up
    // Make already emitted a burst along the unturned axis. Those particles are dropped and a new
    // burst is started, so the loop sees the turned cone alone.
    ps->Clear();
    ps->Play();
    for (const auto& p : ps->Particles()) {
        glm::vec3 dir = glm::normalize(p.velocity);
        // For a unit vector, y is the cosine of its angle to straight up, so at most 20 degrees
        // away means at least about 0.940.
        EXPECT_GE(dir.y, std::cos(glm::radians(20.0f)) - 1e-4f);
    }
}

TEST_F(ParticleFixture, StopEndsEmissionButLetsParticlesLive) {
    ParticleSettings s;
    s.emissionRate = 60.0f;
    s.looping = true;
    // Outlasts the whole second that is run, so a change in the count after Stop could come from
    // new emission but not from expiry.
    s.lifetime = 10.0f;
    auto* ps = Make(s);
    rt.RunFrames(30);
    size_t before = ps->ParticleCount();
    ps->Stop();
    rt.RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), before);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleFixture, TheObjectsScaleSizesTheWholeEffect) {
    // The same burst at scale 1 and 3: starts three times as far out, flies three times as fast
    // and is three times as big; the cone still points along the object's +z.
    struct Reach {
        float offset = 0, speed = 0, size = 0;
    };
    auto measure = [&](float scale) {
        ParticleSettings s = Burst(200, 1.0f);
        s.shape = ParticleShape::Cone;
        // A zero angle makes the directions parallel, which lets the loop demand that velocity
        // lies wholly along +z.
        s.coneAngle = 0.0f;
        s.shapeRadius = 0.5f;
        s.startSpeed = 2.0f;
        s.startSize = 0.25f;
        // Playback has to wait until the scale is set; otherwise the burst would be emitted at
        // scale 1.
        s.playOnAwake = false;
        auto* ps = Make(s, {0, 1, 5});
        ps->GetTransform().SetLocalScale(glm::vec3(scale));
        ps->Play();
        Reach r;
        for (const auto& p : ps->Particles()) {
            // The largest distance among 200 particles comes close to the rim without having to
            // touch it, hence the looser tolerance on offset than on speed.
            r.offset = std::max(r.offset, glm::length(p.position - glm::vec3(0, 1, 5)));
            r.speed = std::max(r.speed, glm::length(p.velocity));
            r.size = std::max(r.size, p.size);
            EXPECT_NEAR(p.velocity.z, glm::length(p.velocity), 1e-4f) << "along +z";
        }
        return r;
    };
    const Reach one = measure(1.0f), three = measure(3.0f);
    EXPECT_NEAR(one.offset, 0.5f, 0.05f);
    EXPECT_NEAR(three.offset, 1.5f, 0.15f);
    EXPECT_NEAR(one.speed, 2.0f, 1e-4f);
    EXPECT_NEAR(three.speed, 6.0f, 1e-3f);
    EXPECT_NEAR(three.size, 3.0f * one.size, 1e-5f);
}
