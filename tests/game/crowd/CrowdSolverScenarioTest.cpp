// The crowd solver in the game: authored levels played headless with the real gameplay scene,
// a crowd grown with the development key, bodies carried by the physics world's crowd plane,
// handed to Bullet at holes, jump pads and the ending, fights fought one for one, and the count
// always equal to the bodies shown (no death counted twice).
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../level/GameplayLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

struct LevelRun {
    bool ended = false;
    int grownTo = 0;
    int lost = 0;                 // stickmen lost while running
    double onPlaneShare = 0.0;    // mean share of shown bodies on the crowd plane while running
    bool handedOver = false;      // some body was Bullet's for a while
    bool countMatchedBodies = true;
};

LevelRun Play(int level) {
    LevelRun out;
    gameplay_test::GameplayLevel played(level);
    engine::Runtime& rt = played.rt;
    game::PlaySceneController* session = played.Open();
    if (session == nullptr)
        return out;
    auto* crowd = dynamic_cast<game::CharacterController*>(session->_characterController.Get());
    auto* physics = rt.GetSystem<engine::PhysicsWorld>();
    auto* touch = rt.GetSystem<engine::TouchInput>();
    if (crowd == nullptr || physics == nullptr || touch == nullptr)
        return out;
    auto* visual = crowd->Owner().GetComponentInChildren<game::StickmanGroupVisual>(true);
    // The development key grows the crowd by ten a press, the way a tester does it.
    for (int press = 0; press < 20; ++press) {
        touch->ScriptKeyDown(engine::InputKey::A);
        rt.Frame(1.0f / 60.0f);
        touch->ScriptKeyUp(engine::InputKey::A);
        rt.Frame(1.0f / 60.0f);
    }
    rt.RunSeconds(1.0);
    out.grownTo = crowd->GetNumberOfStickman();
    touch->ScriptPointerDown(1, {270, 300});
    int last = out.grownTo;
    double shareSum = 0.0;
    int sampled = 0;
    for (int frame = 0; frame < 60 * 120 && !session->IsLevelEnded(); ++frame) {
        rt.Frame(1.0f / 60.0f);
        if (session->GetIfReachedEndLevel() || !session->IsLevelStarted())
            continue;
        const int count = crowd->GetNumberOfStickman();
        out.lost += std::max(last - count, 0);
        last = count;
        const size_t shown = visual->StickmanCount();
        if (count != static_cast<int>(shown) + visual->PendingSpawnCount())
            out.countMatchedBodies = false;
        size_t onPlane = 0;
        for (size_t i = 0; i < shown; ++i)
            if (engine::GameObject* body = visual->GetStickman(i))
                if (auto* rb = body->GetComponent<engine::Rigidbody>()) {
                    onPlane += rb->OnCrowdPlane() ? 1 : 0;
                    out.handedOver |= !rb->OnCrowdPlane();
                }
        if (shown > 0) {
            shareSum += static_cast<double>(onPlane) / static_cast<double>(shown);
            ++sampled;
        }
    }
    out.onPlaneShare = sampled > 0 ? shareSum / sampled : 0.0;
    out.ended = session->IsLevelEnded();
    touch->ScriptPointerUp(1);
    return out;
}

} // namespace

TEST(CrowdSolverScenario, AuthoredLevelsPlayWithTheCrowdOnItsPlane) {
    struct Case {
        int level;
        const char* what;
        bool handOver; // the level sends bodies to Bullet before its ending
        bool thins;    // the level costs stickmen on the way
    };
    const Case cases[] = {
        {1, "gates and a hole", true, false},
        {5, "a jump pad and bridges", true, false},
        {11, "an enemy group and archers", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ": " + c.what);
        const LevelRun run = Play(c.level);
        EXPECT_GE(run.grownTo, 200) << "twenty presses of the development key";
        EXPECT_TRUE(run.ended) << "the level ends in a win or a loss";
        EXPECT_TRUE(run.countMatchedBodies) << "every death is counted once, with its body";
        EXPECT_GT(run.onPlaneShare, 0.8) << "the solver carries the running crowd";
        if (c.handOver) {
            EXPECT_TRUE(run.handedOver) << "bodies that leave the plane are Bullet's for a while";
        }
        if (c.thins) {
            EXPECT_GT(run.lost, 0);
        }
    }
}
