// Every authored level can be played to an end: a crowd held in the middle of the road either
// wins on the level's ending or loses on the way, and the play session says which, once. A
// level whose road leads nowhere (a plain finish line, a missing ending) would hang here.
#include <string>

#include <gtest/gtest.h>

#include "../level/GameplayLevel.h"

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"

namespace {

struct Ending {
    bool ended = false;
    int wins = 0;
    int losses = 0;
    int frames = 0;
};

Ending Play(int level) {
    Ending out;
    gameplay_test::GameplayLevel played(level);
    engine::Runtime& rt = played.rt;
    game::GameEventsManager::GamePlayCallback onWin([&out](const std::any&) { ++out.wins; });
    game::GameEventsManager::GamePlayCallback onLose([&out](const std::any&) { ++out.losses; });
    auto& events = game::GameEventsManager::Instance();
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, onWin);
    events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, onLose);
    if (game::PlaySceneController* session = played.Open()) {
        if (game::IPlayerCrowd* crowd = session->GetCharacterController())
            crowd->UpdateStickmanNumber(59, true); // a fair crowd for the level's hazards
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        while (!session->IsLevelEnded() && out.frames < 60 * 120) {
            rt.Frame(1.0f / 60.0f);
            ++out.frames;
        }
        out.ended = session->IsLevelEnded();
        rt.RunFrames(30); // nothing more is reported after the end
        touch->ScriptPointerUp(1);
    }
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, onWin);
    events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, onLose);
    return out;
}

} // namespace

class EveryLevel : public ::testing::TestWithParam<int> {};

// One case per level, so a parallel run (and a slow sanitizer run) plays them side by side.
TEST_P(EveryLevel, EndsInAWinOrALossReportedOnce) {
    const int level = GetParam();
    Ending e = Play(level);
    EXPECT_TRUE(e.ended) << "still running after " << e.frames << " frames";
    EXPECT_EQ(e.wins + e.losses, 1) << e.wins << " wins, " << e.losses << " losses";
    RecordProperty("outcome", e.wins == 1 ? "won" : "lost");
}

INSTANTIATE_TEST_SUITE_P(Authored, EveryLevel, ::testing::Range(1, game::GameConstants::MAX_LEVEL + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
