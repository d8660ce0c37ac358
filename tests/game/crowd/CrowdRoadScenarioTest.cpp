/*
 * Grows a crowd to 200 bodies, drags a scripted finger from side to side for 16 simulated seconds
 * and checks how far the group and its bodies stray. Each frame moves the finger, steps the
 * runtime, measures the bodies and folds the result into running extremes, so a breach in a single
 * frame still fails the expectations after the loop. The session is filled before the crowd is
 * spawned with it, and the level-started event goes out only once the head count has been
 * confirmed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CrowdPhysicsSupport.h"
#include "engine/input/TouchInput.h"
#include "game/crowd/CrowdPull.h"
#include "game/level/InputManager.h"

using namespace crowdtest;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float ROAD_WIDTH = 12.0f;
constexpr float ROAD_LENGTH = 600.0f;

struct Spread {
    float maxAbsX = 0.0f;   // widest body from the road's centre line
    float maxRadius = 0.0f; // widest body from the group's centre
    float minY = 0.0f;
    float maxY = 0.0f;
};

Spread Measure(const TemplateCrowd& c) {
    // The lowest height starts very high and the highest very low, so the first body replaces
    // both. With no bodies they would stay at 1e9 and -1e9.
    Spread s{0.0f, 0.0f, 1e9f, -1e9f};
    const glm::vec3 centre = c.visual->GetTransform().Position();
    for (size_t i = 0; i < c.visual->StickmanCount(); ++i) {
        const glm::vec3 p = c.visual->GetStickman(i)->GetTransform().Position();
        s.maxAbsX = std::max(s.maxAbsX, std::fabs(p.x));
        s.maxRadius = std::max(s.maxRadius, glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)));
        s.minY = std::min(s.minY, p.y);
        s.maxY = std::max(s.maxY, p.y);
    }
    return s;
}

} // namespace

TEST(CrowdRoadScenario, ACrowdOf200RunsTheRoadWithScriptedSteeringAndStaysOnIt) {
    CrowdWorld world;
    engine::Runtime& rt = world.rt;
    auto* touch = rt.AddSystem(std::make_unique<engine::TouchInput>());
    ScriptedSession session;
    session.playerData = MakePlayerData(rt, 0);
    session.input = rt.GetWorld().CreateGameObject("Input")->AddComponent<game::InputManager>();
    MakeRoad(rt, ROAD_WIDTH, ROAD_LENGTH);
    TemplateCrowd c = SpawnTemplateCrowd(rt, &session, ROAD_LENGTH);
    rt.Frame(DT);
    // Unit level 0 starts the crowd with one body, so 199 more make the 200 asserted below.
    c.brain->UpdateStickmanNumber(199, true); // a big multiply gate
    rt.RunSeconds(1.0);
    ASSERT_EQ(c.visual->StickmanCount(), 200u);
    game::GameEventsManager::Instance().TriggerGamePlayEvent(game::GamePlayEvents::OnLevelStarted);

    // Sweep the finger hard left and right: 4 s per sweep, well past the crowd's limit.
    float fingerX = 270.0f;
    touch->ScriptPointerDown(1, {fingerX, 300.0f});
    // Here both heights start at 0, so minY can only sink and maxY can only rise. A single body
    // leaving the ground in either direction shows up in the final checks.
    Spread worst;
    float worstLimitOvershoot = 0.0f;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        const float phase = static_cast<float>(frame) / 240.0f;
        // The phase is cut to a whole number, so the direction flips every 240 frames: frame 239
        // still moves +6 px, frame 240 moves -6. One sweep covers 1440 px, taking the finger from
        // 270 to 1710 and back.
        const float speed = (static_cast<int>(phase) % 2 == 0) ? 6.0f : -6.0f; // px per frame
        fingerX += speed;
        touch->ScriptPointerMove(1, {fingerX, 300.0f});
        rt.Frame(DT);
        const Spread s = Measure(c);
        worst.maxAbsX = std::max(worst.maxAbsX, s.maxAbsX);
        worst.maxRadius = std::max(worst.maxRadius, s.maxRadius);
        worst.minY = std::min(worst.minY, s.minY);
        worst.maxY = std::max(worst.maxY, s.maxY);
        const float groupX = c.visual->GetTransform().LocalPosition().x;
        // Inside the limit the difference is negative and the starting 0 wins, so only a real
        // overshoot is recorded.
        worstLimitOvershoot =
            std::max(worstLimitOvershoot, std::fabs(groupX) - c.movement->GetHorizontalMoveLimit());
    }
    touch->ScriptPointerUp(1);
    rt.Frame(DT);

    EXPECT_EQ(c.brain->GetNumberOfStickman(), 200);
    EXPECT_EQ(c.visual->StickmanCount(), 200u);
    EXPECT_NEAR(c.movement->GetHorizontalMoveLimit(), game::CharacterController::HorizontalLimitFor(200),
                1e-4f);
    EXPECT_LE(worstLimitOvershoot, 1e-4f) << "the group never passes its sideways limit";
    // Sixteen seconds at 12 units per second is 192 units; one unit is allowed for getting going.
    EXPECT_GT(c.root->GetTransform().Position().z, 16.0f * 12.0f - 1.0f) << "the crowd ran at full speed";
    EXPECT_LE(worst.maxAbsX, ROAD_WIDTH * 0.5f) << "every body stays on the road; the widest reached "
                                                << worst.maxRadius << " from the group's centre";
    EXPECT_NEAR(worst.minY, 0.0f, 1e-3f);
    EXPECT_NEAR(worst.maxY, 0.0f, 1e-3f);
}
