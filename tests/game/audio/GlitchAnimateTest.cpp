// The horror flash: the first image shows and fades out, then hides; the second punches and
// fades.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/audio/GlitchAnimate.h"

namespace {

TEST(GlitchAnimate, FlashesFadesAndHidesTheFirstImage) {
    engine::Runtime rt;
    auto& world = rt.GetWorld();
    auto* glitch = world.CreateGameObject("Glitch")->AddComponent<game::GlitchAnimate>();
    engine::GameObject* flashObject = world.CreateGameObject("Flash");
    glitch->image = flashObject->AddComponent<engine::ui::Image>();
    glitch->image1 = world.CreateGameObject("Noise")->AddComponent<engine::ui::Image>();
    flashObject->SetActive(false);
    glitch->Play();
    EXPECT_TRUE(flashObject->ActiveSelf());
    rt.RunFrames(6); // 0.1 s: the punch is under way
    EXPECT_GT(glitch->image1->GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(glitch->image->GetAlpha(), 1.0f);
    EXPECT_GT(glitch->image->GetAlpha(), 0.8f);
    rt.RunFrames(60 * 2 + 5);
    EXPECT_FLOAT_EQ(glitch->image1->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(glitch->image1->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(flashObject->ActiveSelf());
}

} // namespace
