/*
 * Checks how the player's colour reaches the crowd's bodies, its burst effect and its death and
 * blood particles. The fixture spawns the template crowd on a road; tests then change the colour
 * or upgrade through the player data, or call the effect controller directly, step time, and read
 * back renderer colours, pool counts and particle settings. Body colours are read from each
 * renderer and kept apart from the material they share. Make has to run first in a fixture test,
 * because it fills the player data, crowd and controller the rest relies on.
 */
#include <gtest/gtest.h>

#include "CrowdPhysicsSupport.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/CrowdEffectTemplates.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/EffectParticleColorSetter.h"

using namespace crowdtest;
using engine::Color;
using engine::ColorProperty;
using game::CharacterEffectController;
using game::CrowdEffectTemplatePaths;

namespace {

constexpr float DT = 1.0f / 60.0f;

::testing::AssertionResult SameColor(const Color& a, const Color& b, float tolerance = 1e-4f) {
    // The tolerance is absolute and applies to each channel on its own, alpha included, so one
    // channel that is off fails the match however close the others are.
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
        std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", " << b.g
           << ", " << b.b << ", " << b.a << ")";
}

/// The crowd template (its effect controller beside its brain) on a road, bodies spawned.
class EffectColorTest : public ::testing::Test {
protected:
    // The player data goes into the session before the crowd is spawned, so the brain finds it
    // when it starts. The frame and the half second afterwards let the bodies join. A unit level
    // of n gives n + 1 bodies: Make(9) leads to the 10 asserted further down.
    void Make(int unitLevel) {
        playerData = MakePlayerData(world.rt, unitLevel);
        session.playerData = playerData;
        MakeRoad(world.rt, 12.0f, 400.0f);
        crowd = SpawnTemplateCrowd(world.rt, &session, 400.0f);
        // The template carries the controller; the brain sets it up when the crowd starts.
        effects = crowd.root->GetComponent<CharacterEffectController>();
        ASSERT_NE(effects, nullptr);
        world.rt.Frame(DT);
        world.rt.RunSeconds(0.5);
    }
    // The list is built afresh on each call, because bodies may have joined since the last one.
    // Call it again after the head count changes instead of keeping an old list.
    std::vector<engine::MeshRenderer*> Renderers() const {
        std::vector<engine::MeshRenderer*> out;
        for (size_t i = 0; i < crowd.visual->StickmanCount(); ++i)
            out.push_back(crowd.visual->GetStickman(i)
                              ->GetComponent<game::SingleStickmanController>()
                              ->GetMeshRenderer());
        return out;
    }
    // Compares the colours the renderer reports, not its material, because a recoloured body keeps
    // the shared material. All three colour properties have to match; checking only the main one
    // would miss a half-applied set.
    static void ExpectWears(const engine::MeshRenderer& r, const engine::Material& m) {
        EXPECT_TRUE(SameColor(r.GetColor(ColorProperty::Main), m.GetColor(ColorProperty::Main)));
        EXPECT_TRUE(SameColor(r.GetColor(ColorProperty::Highlight), m.GetColor(ColorProperty::Highlight)));
        EXPECT_TRUE(SameColor(r.GetColor(ColorProperty::Shadow), m.GetColor(ColorProperty::Shadow)));
    }

    CrowdWorld world;
    ScriptedSession session;
    game::PlayerData* playerData = nullptr;
    TemplateCrowd crowd;
    CharacterEffectController* effects = nullptr;
};

} // namespace

TEST_F(EffectColorTest, SetUpTakesThePlayersColourAndListensOnce) {
    Make(4);
    const auto color = playerData->GetCurrentColor();
    EXPECT_TRUE(effects->IsSetUp());
    EXPECT_TRUE(SameColor(effects->GetCurrentColor(), color->GetColor(ColorProperty::Main)));
    EXPECT_TRUE(
        SameColor(effects->GetCurrentPropertyBlock().highlight, color->GetColor(ColorProperty::Highlight)));
    EXPECT_TRUE(SameColor(effects->GetCurrentPropertyBlock().shadow, color->GetColor(ColorProperty::Shadow)));

    effects->SetUp(); // a second set-up must not listen twice: one upgrade is one flash
    playerData->ChangePlayerColor(2);
    // Each response to the change spawns one burst, so a doubled listener would show here as two
    // active copies.
    EXPECT_EQ(world.rt.Pool().ActiveCount(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT), 1u);
}

TEST_F(EffectColorTest, PickingAColourRecoloursEveryBodyWithoutTouchingTheSharedMaterial) {
    Make(9);
    ASSERT_EQ(crowd.visual->StickmanCount(), 10u);
    // The material and two of its colours are noted before the change. If recolouring wrote into
    // the shared material, the comparisons at the end of the test would show it.
    const std::shared_ptr<engine::Material> shared = Renderers().front()->GetMaterial();
    const Color sharedMain = shared->GetColor(ColorProperty::Main);
    const Color sharedShadow = shared->GetColor(ColorProperty::Shadow);

    playerData->ChangePlayerColor(5);
    const auto picked = playerData->GetCurrentColor();
    // Without this guard, picking a colour equal to the shared one would let the body checks pass
    // with no recolouring at all.
    ASSERT_FALSE(SameColor(picked->GetColor(ColorProperty::Main), sharedMain)) << "pick a different colour";

    // One burst at the crowd root, half a unit up, at scale 1, riding with the crowd.
    EXPECT_EQ(world.rt.Pool().ActiveCount(CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT), 1u);
    // Long enough for the whole flash to finish, since only its end leaves the bodies resting on
    // the picked colours.
    world.rt.RunSeconds(0.75);
    for (engine::MeshRenderer* r : Renderers()) {
        ExpectWears(*r, *picked);
        EXPECT_EQ(r->GetMaterial(), shared) << "bodies keep the shared material";
    }
    EXPECT_TRUE(SameColor(shared->GetColor(ColorProperty::Main), sharedMain));
    EXPECT_TRUE(SameColor(shared->GetColor(ColorProperty::Shadow), sharedShadow));
    EXPECT_FALSE(effects->IsFlashing());
}

TEST_F(EffectColorTest, TheColourChangeBurstSitsAboveTheRootAtScaleOne) {
    Make(2);
    crowd.root->GetTransform().SetPosition({1.0f, 0.0f, 20.0f});
    // A growth burst first leaves the pooled copy scaled; the colour burst must reset it.
    effects->PlayAddStickmanEffect(5, crowd.root->GetTransform().Position());
    // The wait gives the growth burst time to return to the pool, so the colour change can be
    // handed the same scaled copy.
    world.rt.RunSeconds(2.0);
    playerData->ChangePlayerColor(3);
    engine::GameObject* burst = nullptr;
    // Other particle systems may sit under the root, so the burst is recognised by the template
    // its owner was spawned from.
    for (auto* p : crowd.root->GetComponentsInChildren<engine::ParticleSystem>())
        if (world.rt.Pool().TemplateOf(&p->Owner()) == CrowdEffectTemplatePaths::ADD_STICKMAN_EFFECT)
            burst = &p->Owner();
    ASSERT_NE(burst, nullptr);
    // The root stands at (1, 0, 20), and half a unit up gives (1, 0.5, 20).
    EXPECT_NEAR(glm::distance(burst->GetTransform().Position(), glm::vec3(1.0f, 0.5f, 20.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(burst->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_GT(burst->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u) << "the burst plays";
}

TEST_F(EffectColorTest, AnUpgradeFlashesWhiteTwiceWithinTwoThirdsOfASecondAndEndsOnTheCrowdsColour) {
    Make(5);
    const Color base = effects->GetCurrentColor();
    playerData->UpgradeUnit(); // the brain adds one stickman, the effects flash
    world.rt.Frame(DT);

    // Sample the first body's main colour through the flash: two white peaks, four halves.
    std::vector<float> brightness;
    // Takes the last body in the list as it stands one frame after the upgrade, and keeps the
    // pointer so that all 40 samples come from the same renderer.
    engine::MeshRenderer* first = Renderers().back();
    // Forty frames at 60 per second are two thirds of a second, the length of the whole flash.
    for (int i = 0; i < 40; ++i) {
        world.rt.Frame(DT);
        const Color c = first->GetColor(ColorProperty::Main);
        // The sum of the three channels is 3.0 for pure white, which is why a peak has to pass 2.9
        // below.
        brightness.push_back(c.r + c.g + c.b);
    }
    int peaks = 0;
    // A peak may equal the sample before it but must exceed the one after, so a flat top counts
    // once: in 2.95, 3.0, 3.0, 2.8 only the second 3.0 qualifies. The first and last samples lack
    // a neighbour and are left out. Writing the bound as i + 1 also avoids an unsigned wrap if the
    // list were empty.
    for (size_t i = 1; i + 1 < brightness.size(); ++i)
        if (brightness[i] >= brightness[i - 1] && brightness[i] > brightness[i + 1] && brightness[i] > 2.9f)
            ++peaks;
    EXPECT_EQ(peaks, 2);
    world.rt.RunSeconds(0.1);
    EXPECT_FALSE(effects->IsFlashing());
    EXPECT_TRUE(SameColor(effects->GetCurrentPropertyBlock().color, base));
    for (engine::MeshRenderer* r : Renderers())
        EXPECT_TRUE(SameColor(r->GetColor(ColorProperty::Main), base));
}

TEST_F(EffectColorTest, AFlashIsStillRunningBeforeItsFourthHalfEnds) {
    Make(3);
    effects->DoFlashingEffect(0);
    // The two waits bracket the flash: still running at 0.6 s, over by 0.72 s. Changing the
    // flash's length means moving both.
    world.rt.RunSeconds(0.6);
    EXPECT_TRUE(effects->IsFlashing());
    world.rt.RunSeconds(0.12);
    EXPECT_FALSE(effects->IsFlashing());
}

TEST_F(EffectColorTest, ANewFlashStopsTheOldOneAndStartsFromTheNewColour) {
    Make(3);
    effects->DoFlashingEffect(0);
    world.rt.RunSeconds(0.25); // half-way to white
    // The old flash is cut off part-way. Had it kept running beside the new one, it would go on
    // writing the old colour to the same bodies.
    playerData->ChangePlayerColor(7);
    const auto picked = playerData->GetCurrentColor();
    // Counted from the colour change, this covers a complete new flash, not just what was left of
    // the old one.
    world.rt.RunSeconds(0.75);
    for (engine::MeshRenderer* r : Renderers())
        ExpectWears(*r, *picked);
}

TEST_F(EffectColorTest, ANewSetAloneLeavesTheBodiesOnScreenUntilTheNextFlash) {
    Make(3);
    const Color before = Renderers().front()->GetColor(ColorProperty::Main);
    const auto other = playerData->_stickmanColors[4];
    // Only the controller's stored set changes here. The wait that follows would reveal a flash or
    // recolouring started by this call alone.
    effects->SetMaterialPropertyBlock(*other);
    world.rt.RunSeconds(0.2);
    EXPECT_TRUE(SameColor(Renderers().front()->GetColor(ColorProperty::Main), before));
    EXPECT_TRUE(SameColor(effects->GetCurrentPropertyBlock().color, other->GetColor(ColorProperty::Main)))
        << "bodies joining now take the new set";
    // The flash ends on the stored set, and that is how the waiting colours finally reach the
    // bodies.
    effects->DoFlashingEffect(0);
    world.rt.RunSeconds(0.75);
    for (engine::MeshRenderer* r : Renderers())
        ExpectWears(*r, *other);
}

TEST_F(EffectColorTest, DeathAndBloodEffectsTakeTheCrowdsColourOnEverySpawnAndOnAChange) {
    Make(1);
    engine::ObjectPool& pool = world.rt.Pool();
    // Copies tinted on spawning are expected to use the colour rounded to 8 bits per channel, so
    // the expected value is rounded the same way first.
    const Color main = game::EffectParticleColorSetter::RoundTo8Bits(
        playerData->GetCurrentColor()->GetColor(ColorProperty::Main));
    engine::GameObject* death = pool.Spawn(CrowdEffectTemplatePaths::UNIT_DEATH_EFFECT, glm::vec3(0.0f));
    engine::GameObject* blood = pool.Spawn(CrowdEffectTemplatePaths::BLOOD_POOL_EFFECT, glm::vec3(0.0f));
    ASSERT_NE(death, nullptr);
    ASSERT_NE(blood, nullptr);
    for (engine::GameObject* e : {death, blood}) {
        const auto& s = e->GetComponent<engine::ParticleSystem>()->settings;
        // The two start colours lie 0.05 either side of the crowd's colour with alpha kept at 1: a
        // channel at 0.40 gives 0.45 and 0.35.
        EXPECT_TRUE(SameColor(s.startColorA, Color(main.r + 0.05f, main.g + 0.05f, main.b + 0.05f, 1.0f)));
        EXPECT_TRUE(SameColor(s.startColorB, Color(main.r - 0.05f, main.g - 0.05f, main.b - 0.05f, 1.0f)));
    }
    // A copy resting in the pool is tinted by the change too.
    pool.Despawn(blood);
    playerData->ChangePlayerColor(6);
    // After a change the expected colour is not rounded. The two forms can differ by up to half a
    // step of 1/255, about 0.002, which is more than the tolerance of 1e-4.
    const Color picked = playerData->GetCurrentColor()->GetColor(ColorProperty::Main);
    for (engine::GameObject* e : {death, blood}) {
        const auto& s = e->GetComponent<engine::ParticleSystem>()->settings;
        EXPECT_TRUE(
            SameColor(s.startColorA, Color(picked.r + 0.05f, picked.g + 0.05f, picked.b + 0.05f, 1.0f)));
        EXPECT_TRUE(
            SameColor(s.startColorB, Color(picked.r - 0.05f, picked.g - 0.05f, picked.b - 0.05f, 1.0f)));
    }
    // The particles themselves fall between the two.
    auto* particles = death->GetComponent<engine::ParticleSystem>();
    // Playing after the change makes the particles take their colours from the new range.
    particles->Play();
    ASSERT_GT(particles->ParticleCount(), 0u);
    for (const auto& p : particles->Particles()) {
        // The limit is the 0.05 spread plus a little room for float rounding.
        EXPECT_NEAR(p.color.r, picked.r, 0.0501f);
        EXPECT_NEAR(p.color.g, picked.g, 0.0501f);
        EXPECT_NEAR(p.color.b, picked.b, 0.0501f);
    }
}

TEST(EffectParticleColorSetterTest, RoundsEachChannelToEightBits) {
    struct Case {
        float in, out;
    };
    // Values scale to 255 and round to the nearest step, halves upwards: 0.5 gives 127.5 and so
    // 128, 0.1 gives 25.5 and so 26, while 0.2 is exactly 51. Input above the range is held at 1,
    // as 1.4 shows.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.5f, 128.0f / 255.0f},
                          Case{0.2f, 51.0f / 255.0f}, Case{0.1f, 26.0f / 255.0f}, Case{1.4f, 1.0f}}) {
        const Color r = game::EffectParticleColorSetter::RoundTo8Bits(Color(c.in, c.in, c.in, 1.0f));
        EXPECT_FLOAT_EQ(r.r, c.out) << c.in;
        EXPECT_FLOAT_EQ(r.a, 1.0f);
    }
}
