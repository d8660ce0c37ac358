// The no-internet popup over a real gameplay scene: it opens at the first check after the
// network goes, holds the game's time, and closes by itself at the first check after it returns.
#include <filesystem>

#include "engine/device/Device.h"
#include "game/diagnostics/InternetChecker.h"
#include "game/level/RewardData.h"
#include "game/scenes/NoInternetController.h"
#include "game/screens/ResultScreenTestKit.h"

namespace {

// Both the device and the checker live in the base fixture's runtime `rt`, and the tests drive
// them from outside: they switch the reported network through the device, run frames, and read the
// result from the checker, the popup's instance and the time scale.
class Connectivity : public resulttest::ResultScreens {
protected:
    void SetUp() override {
        ResultScreens::SetUp();
        engine::DeviceOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_connectivity").string();
        device = rt.AddSystem(std::make_unique<engine::Device>(options));
        // Set before the checker exists, so its first check sees a network whatever the machine
        // running the test is connected to.
        device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
        engine::GameObject* object = rt.GetWorld().CreateGameObject("InternetChecker");
        checker = object->AddComponent<game::InternetChecker>();
        StartGameplay();
    }
    /// Frames until the popup is up (or `limit` frames).
    int FramesUntil(bool popupUp, int limit) {
        // Returns the frames run before the wanted state held: 0 when it holds already, `limit`
        // when it was not seen in time, which is why callers compare strictly below the limit.
        // "Up" means on top of the screens, so a popup buried under another screen counts as not
        // up. A scene change still in progress counts as neither.
        for (int i = 0; i < limit; ++i) {
            bool up = game::NoInternetController::Instance() != nullptr &&
                      game::Manager::TopController() == game::NoInternetController::Instance();
            if (up == popupUp && !rt.Scenes().Busy())
                return i;
            // The state is tested before each frame, so one reached by the very last frame is
            // still reported as `limit`.
            rt.Frame(FRAME);
        }
        return limit;
    }
    bool RunUntilLoseOnTop() {
        for (int i = 0; i < 300; ++i) {
            game::Controller* top = game::Manager::TopController();
            if (top != nullptr && top->SceneName() == "LoseScene" && !rt.Scenes().Busy())
                return true;
            rt.Frame(FRAME);
        }
        return false;
    }
    engine::Device* device = nullptr;
    game::InternetChecker* checker = nullptr;
};

TEST_F(Connectivity, LostNetworkOpensThePopupWithinOneCheckAndItsReturnClosesIt) {
    ASSERT_TRUE(checker->IsRequiredInternet()) << "the shipped default requires a connection";
    // At one check per 100 frames, 250 frames span at least two checks.
    rt.RunFrames(250, FRAME); // past the first check, with the network there
    EXPECT_EQ(game::NoInternetController::Instance(), nullptr);

    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    const int opened = FramesUntil(true, 200);
    // The worst case is a network lost just after a check, which costs a full interval of 100
    // frames; the other 10 are for the popup's scene to load.
    EXPECT_LE(opened, 100 + 10) << "at the next check, within 100 frames (plus the popup's own set-up)";
    EXPECT_TRUE(checker->IsPopUpOpened());
    // With the scale at 0, the check that later closes the popup cannot be counting scaled game
    // time.
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f);
    rt.RunFrames(300, FRAME);
    EXPECT_NE(game::NoInternetController::Instance(), nullptr) << "it stays while the network is gone";

    // The back key cannot dismiss it.
    rt.GetSystem<engine::TouchInput>()->ScriptKeyDown(engine::InputKey::Back);
    // A frame between key down and key up lets the press be seen on its own; the 30 frames after
    // the release give a wrongly started close time to finish.
    rt.Frame(FRAME);
    rt.GetSystem<engine::TouchInput>()->ScriptKeyUp(engine::InputKey::Back);
    rt.RunFrames(30, FRAME);
    EXPECT_NE(game::NoInternetController::Instance(), nullptr);

    device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A popup that is merely covered would also end this wait, so the checker's flag and the time
    // scale are tested as well.
    const int closed = FramesUntil(false, 200);
    EXPECT_LE(closed, 100 + 10);
    EXPECT_FALSE(checker->IsPopUpOpened());
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f);
}

TEST_F(Connectivity, APopupTakenAwayByALevelChangeIsOpenedAgainWhileTheNetworkIsStillGone) {
    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    ASSERT_LT(FramesUntil(true, 300), 300);
    // Taken before the load, so that the new gameplay controller can be told from the one being
    // replaced.
    const GameplayHandle before(game::PlaySceneController::Instance());
    game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE);
    ASSERT_NE(NextGameplay(before), nullptr);
    EXPECT_LT(FramesUntil(true, 200), 200);
}

TEST_F(Connectivity, AScreenOpenedOverThePopupIsCoveredAgainAtTheNextCheckWithTimeKeptStopped) {
    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    ASSERT_LT(FramesUntil(true, 300), 300);
    // A `Ref` and not a raw pointer, because this popup is destroyed during the test and is asked
    // afterwards whether it is alive.
    engine::Ref<game::NoInternetController> first(game::NoInternetController::Instance());
    game::RewardData reward;
    ASSERT_TRUE(game::Manager::Add("LoseScene", &reward)); // a level lost while the popup is up
    ASSERT_TRUE(RunUntilLoseOnTop());
    // The lose screen is on top now, yet the popup beneath it must still hold the time.
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f);
    EXPECT_LT(FramesUntil(true, 400), 400) << "the game is covered again";
    EXPECT_FALSE(first.IsAlive()) << "the buried popup went; a fresh one is on top";
    EXPECT_TRUE(checker->IsPopUpOpened());
    for (int i = 0; i < 300; ++i) {
        // Checked in every frame, since a single look at the end would miss a short lapse.
        ASSERT_EQ(rt.GetTime().TimeScale(), 0.0f) << "time stays stopped throughout, frame " << i;
        rt.Frame(FRAME);
    }
    EXPECT_EQ(game::Manager::TopController(), game::NoInternetController::Instance()) << "and it stays on top";

    device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_LT(FramesUntil(false, 200), 200);
    // Two popups stopped the time one after the other, and closing the last must bring the scale
    // all the way back to 1.
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f);
}

TEST_F(Connectivity, ANetworkBackWhileACoveredPopupIsBeingReplacedGivesTheTimeBack) {
    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    ASSERT_LT(FramesUntil(true, 300), 300);
    engine::Ref<game::NoInternetController> first(game::NoInternetController::Instance());
    game::RewardData reward;
    ASSERT_TRUE(game::Manager::Add("LoseScene", &reward));
    ASSERT_TRUE(RunUntilLoseOnTop());
    // Stops in the first frame without the old popup. The case under test is the gap between that
    // close and the opening of the replacement, so the network has to come back right here; the
    // two assertions below prove the gap was hit.
    for (int i = 0; i < 300 && first.IsAlive(); ++i)
        rt.Frame(FRAME);
    ASSERT_FALSE(first.IsAlive()) << "the covered popup was closed";
    ASSERT_EQ(game::NoInternetController::Instance(), nullptr) << "before its replacement opens";
    device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    rt.RunFrames(250, FRAME);
    EXPECT_EQ(game::NoInternetController::Instance(), nullptr);
    EXPECT_FALSE(checker->IsPopUpOpened());
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f) << "the game runs again";
    EXPECT_EQ(game::Manager::TopController()->SceneName(), "LoseScene");
}

TEST_F(Connectivity, ASecondCheckerRemovesItself) {
    engine::GameObject* second = rt.GetWorld().CreateGameObject("InternetChecker2");
    second->AddComponent<game::InternetChecker>();
    // Taken before the frame, as the duplicate is destroyed in it and the raw pointer may not be
    // used afterwards.
    engine::Ref<engine::GameObject> duplicate(second);
    rt.Frame(FRAME);
    EXPECT_FALSE(duplicate.IsAlive());
    EXPECT_EQ(game::InternetChecker::Instance(), checker);
}

} // namespace
