/*
 * Checks the shared base of the level endings: which collider starts it, how the started and ended
 * flags change, and that it holds its own stage data. A small subclass counts the calls to the
 * start hook, and the trigger is called directly, so no physics has to run.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Runtime.h"
#include "game/core/GameConstants.h"
#include "game/level/AbstractEndLevelController.h"

using namespace game;

namespace {

class CountingEnding : public AbstractEndLevelController {
public:
    int starts = 0;
    int firstStarts = 0;

protected:
    void StartEndLevel() override {
        ++starts;
        // The flag is read before the base call, so the first start still finds it unset.
        if (!_isEndLevelStarted)
            ++firstStarts;
        AbstractEndLevelController::StartEndLevel();
    }
};

TEST(EndLevelController, OnlyTheCrowdsBodyStartsTheEndingAndOnlyOnce) {
    engine::Runtime rt;
    auto* ending = rt.GetWorld().CreateGameObject("Ending")->AddComponent<CountingEnding>();
    auto* stranger = rt.GetWorld().CreateGameObject("Stickman")->AddComponent<engine::BoxCollider>();
    engine::GameObject* crowd = rt.GetWorld().CreateGameObject("Crowd");
    crowd->SetTag(GameConstants::PLAYER_TAG);
    auto* crowdBody = crowd->AddComponent<engine::BoxCollider>();

    // This body is named like a stickman but lacks the player tag, so it must not start the
    // ending.
    ending->OnTriggerEnter(*stranger);
    EXPECT_FALSE(ending->IsEndLevelStarted());
    ending->OnTriggerEnter(*crowdBody);
    ending->OnTriggerEnter(*crowdBody);
    EXPECT_TRUE(ending->IsEndLevelStarted());
    // The hook runs on every entry of the crowd; the flag is what marks a repeat, so overrides
    // must check it themselves.
    EXPECT_EQ(ending->starts, 2);
    EXPECT_EQ(ending->firstStarts, 1);

    EXPECT_FALSE(ending->IsEndLevelEnded());
    ending->FinishEndLevel();
    EXPECT_TRUE(ending->IsEndLevelEnded());
}

TEST(EndLevelController, SetUpDataKeepsACopyOfTheStageData) {
    engine::Runtime rt;
    auto* ending = rt.GetWorld().CreateGameObject("Ending")->AddComponent<CountingEnding>();
    StageData data;
    data.EndSegment = {"Endings/EndLevelBase", 20.0f, 3.0f};
    data.SaveStageObjectsData({{"Gate", "{}"}});
    ending->SetUpData(data);
    // Emptying the source afterwards would also empty the ending's list if the data were shared.
    data.SaveStageObjectsData({});
    EXPECT_EQ(ending->GetStageData().EndSegment.BossTimeBetweenAttack, 3.0f);
    EXPECT_EQ(ending->GetStageData().GetStageObjectsData().size(), 1u);
}

} // namespace
