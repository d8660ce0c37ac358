// The crowd speaks to the sound seam: growth, running and the archers' switch reach whatever
// manager is installed (here one that records the calls).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrowdTestSupport.h"
#include "game/services/SoundVibration.h"

using namespace crowdtest;

namespace {

struct RecordingSeam : game::ISoundVibration {
    std::vector<std::string> calls;
    void PlayWinSound() override { calls.push_back("win"); }
    void PlayCoinrewardSound() override { calls.push_back("coinReward"); }
    void PlayCoinFlySound() override { calls.push_back("coinFly"); }
    void PlayButtonUISound() override { calls.push_back("button"); }
    void PlayPrizeOpenPanelSound() override { calls.push_back("prize"); }
    void PlayLoseSound() override { calls.push_back("lose"); }
    void Vibrate(engine::HapticPreset preset) override {
        calls.push_back(std::string("vibrate:") + engine::HapticPresetName(preset));
    }
    void PlayGateGrowSound() override { calls.push_back("gateGrow"); }
    void PlayRunLoopSound(bool isOn) override { calls.push_back(isOn ? "run:on" : "run:off"); }
    void PlayChangeToArrowSound() override { calls.push_back("toArrow"); }
};

class CrowdSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.playerData = MakePlayerData(rt, 0);
        crowd = MakeBareCrowd<CountingVisual>(rt, &session);
        rt.Frame(1.0f / 60.0f);
        game::SoundVibration::SetManager(&seam);
    }
    // The seam goes before the runtime whose slot points at it.
    void TearDown() override { game::SoundVibration::SetManager(nullptr); }
    engine::Runtime rt;
    CrowdSaves globals;
    ScriptedSession session;
    BareCrowd crowd;
    RecordingSeam seam;
};

TEST_F(CrowdSoundsTest, GrowthSoundsAndVibratesButALossDoesNot) {
    crowd.brain->UpdateStickmanNumber(5, true);
    EXPECT_EQ(seam.calls, (std::vector<std::string>{"gateGrow", "vibrate:Selection"}));
    seam.calls.clear();
    crowd.brain->UpdateStickmanNumber(-2, true);
    EXPECT_TRUE(seam.calls.empty());
    crowd.brain->UpdateStickmanNumber(-4, true); // the last of them: the crowd dies and stops
    EXPECT_EQ(seam.calls, (std::vector<std::string>{"run:off"}));
}

TEST_F(CrowdSoundsTest, RunningStartsAndStopsTheSteps) {
    crowd.brain->StartGroupMoving();
    crowd.brain->StopGroupMoving();
    crowd.brain->SetStickmanToRange();
    EXPECT_EQ(seam.calls, (std::vector<std::string>{"run:on", "run:off", "toArrow"}));
}

} // namespace
