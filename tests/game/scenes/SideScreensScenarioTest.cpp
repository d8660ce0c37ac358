// The side screens, the connectivity popup and the level viewer through the game's own boot:
// the gear opens the settings, a switch is saved in the real store and heard by the real sound
// manager; the policy and the notice open from their buttons; every side screen closes with
// the back key; a lost network covers the game until it returns; the debug panel opens the
// level viewer, which loads level 5 and plays it, and the game comes back to the viewer.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BootedGameKit.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/TouchInput.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/TarvikAdsManagerCallbacks.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/diagnostics/InternetChecker.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"
#include "game/scenes/NoInternetController.h"
#include "game/scenes/NoticeController.h"
#include "game/scenes/PolicyController.h"
#include "game/scenes/SettingController.h"
#include "game/screens/LevelEditorController.h"
#include "game/screens/MainMenuUIState.h"
#include "game/screens/PlaySceneDebugController.h"
#include "game/screens/PlayerUpgradesUIController.h"
#include "game/screens/UpgradeButtonUIController.h"
#include "game/services/ServicesTestKit.h"
#include "sdk/mediation/StandInMediation.h"

namespace {

using bootedgame::FRAME;

// Runs the whole game headless on frames the tests advance by hand. Boot writes a service profile
// into a data folder, builds the runtime with the game's systems and a scripted Device, then
// registers the game. The tests drive it with scripted touches and the back key, and read the
// result from live controllers, the store and the time scale. Everything hangs on the shared rt,
// which is null until Boot has run, so Boot comes first in each test. Pointers found in one scene
// go stale when the next scene replaces it, hence the handles and repeated lookups.
class SideScreensScenario : public ::testing::Test {
protected:
    /// Boots the real game in a fresh data folder as a development build (the debug panel shows).
    void Boot(const std::string& name, const std::string& remoteConfig = {}, int startLevel = -1,
              const std::string& startScene = {}, bool fresh = true, const std::string& profile = "normal",
              const std::string& adsProfile = "fill") {
        // With fresh set to false the folder of the previous Boot in the same test stays in use,
        // saves included, and name is ignored.
        if (fresh)
            dir = services_test::FreshFolder(name);
        // Written on each boot, before the game is registered, so a second boot over the same
        // folder still gets the profile passed to this call. The arguments are pasted into the
        // JSON as they are, so they must not contain quotes.
        services_test::WriteFile(dir / "service_profile.json",
                                 R"({"profile":")" + profile +
                                     R"(","readiness_delay_seconds":0.1,"fetch_latency_seconds":0.1,"attribution_dev_key":"k",)" +
                                     R"("ads_profile":")" + adsProfile + R"("})");
        // A test that boots twice has to call rt.reset() first: assigning over a live runtime
        // would construct the new one while the old one still exists.
        rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::InstallGameSystems(*rt);
        engine::DeviceOptions device;
        device.dataDir = dir.string();
        device.developmentBuild = true;
        device.developmentBuildVariable = "CROWDRUN_TEST_NO_SUCH_VARIABLE";
        // The opener only records the address and reports success, so no browser starts. It
        // captures the fixture, which outlives the runtime because TearDown destroys rt first.
        device.urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        // The local options object hides the member of the same name, so this-> is needed to reach
        // the pointer. The runtime owns the Device; the pointer is dead once rt is reset.
        this->device = rt->AddSystem(std::make_unique<engine::Device>(device));
        // Starts the game online whatever network the host machine has. It has to come before
        // RegisterGame: the offline profile test expects NotReachable after the boot, and an
        // override set afterwards would hide that.
        this->device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        boot.remoteConfigSource = remoteConfig;
        boot.startLevel = startLevel;
        boot.startScene = startScene;
        ASSERT_TRUE(game::RegisterGame(*rt, boot));
    }
    void TearDown() override {
        // The game goes first, so nothing of it still uses the folder when the folder is deleted.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    template <class T>
    T* Find() {
        return bootedgame::Find<T>(*rt);
    }
    // The limit counts frames, not wall time, so a slow machine does not shorten the wait.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        return bootedgame::RunUntil(*rt, done, maxFrames);
    }
    // Waits for a gameplay scene other than the one behind the handle; nullptr is passed when
    // there is no earlier one to tell apart. The result can be null on a timeout, so callers check
    // it before use.
    game::PlaySceneController* GameplayAfter(const bootedgame::GameplayHandle& previous) {
        game::PlaySceneController* next = bootedgame::GameplayAfter(*rt, previous, 1500);
        rt->RunSeconds(0.5, FRAME); // the home screen animates in
        return next;
    }
    // Waits until the top controller is a T and no scene is loading. The cast is repeated on each
    // check, so a different screen on top leaves the result null and a timeout is reported to the
    // caller that way. The ten extra frames let the new screen settle before a test taps on it.
    template <class T>
    T* TopIs() {
        T* top = nullptr;
        RunUntil([&] {
            top = dynamic_cast<T*>(game::Manager::TopController());
            return top != nullptr && !rt->Scenes().Busy();
        });
        rt->RunFrames(10, FRAME);
        return top;
    }
    // Presses and releases at the object's screen centre, with two frames after each so that down
    // and up arrive in different frames. The tap goes through touch input instead of calling the
    // click handler, so a screen lying over the button can take it. The function returns void
    // because ASSERT_NE needs that, and a failure there ends this helper, not the test.
    void Tap(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        auto* touch = rt->GetSystem<engine::TouchInput>();
        // A new pointer id for each tap, counting from 1, keeps one tap from being taken as a
        // continuation of the last.
        touch->ScriptPointerDown(++finger, object->GetComponent<engine::ui::RectTransform>()->ScreenCenter());
        rt->RunFrames(2, FRAME);
        touch->ScriptPointerUp(finger);
        rt->RunFrames(2, FRAME);
    }
    // The null check has to be repeated here, since Owner() is called on the button before the
    // other overload could check anything.
    void Tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        Tap(&button->Owner());
    }
    // Holds the key for one frame and runs two more after the release, so a screen gets three
    // frames to react. Closing may take longer, which is why callers follow up with BackTo.
    void BackKey() {
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptKeyDown(engine::InputKey::Back);
        rt->Frame(FRAME);
        touch->ScriptKeyUp(engine::InputKey::Back);
        rt->RunFrames(2, FRAME);
    }
    // True once exactly this controller is on top again and no scene is loading. Comparing the
    // pointer proves the screen below survived the popup and was not built anew.
    bool BackTo(const game::Controller* below) {
        return RunUntil([&] { return game::Manager::TopController() == below && !rt->Scenes().Busy(); });
    }
    /// The boot's first level, then level 3 (the home screen's gear shows from level 2 on).
    game::PlaySceneController* HomeScreenOnLevel3() {
        // The handle to the first session lets the second wait tell the new scene from the old
        // one, which may still be alive for some frames after the load is asked for.
        const bootedgame::GameplayHandle first(GameplayAfter(nullptr));
        // EXPECT and not ASSERT, because a fatal assertion does not compile in a function that
        // returns a value.
        EXPECT_TRUE(first.IsAlive());
        // Set in the live progress data before the load, because the gameplay scene builds the
        // level it finds there.
        game::SaveManager::PlayerProgressData().UnlockedLevel = 3;
        game::GameSceneManager::LoadGamePlayScene();
        return GameplayAfter(first);
    }

    std::unique_ptr<engine::Runtime> rt;
    // Not owned; valid only while rt lives.
    engine::Device* device = nullptr;
    std::filesystem::path dir;
    std::vector<std::string> opened;
    // Id of the latest scripted pointer.
    int64_t finger = 0;
};

// One continuous session: each popup must be closed, and BackTo must confirm it, before the next
// step taps, or the popup would take that tap. Later steps also rely on level 3 still being the
// one played.
TEST_F(SideScreensScenario, SettingsPolicyNoticeNoInternetAndTheLevelViewerThroughTheRealBoot) {
    // The mediation stand-in has no ad to serve: a rewarded request finds none.
    Boot("side_scenario", {}, -1, {}, true, "normal", "no-fill");
    game::PlaySceneController* session = HomeScreenOnLevel3();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->BuiltLevel(), 3);

    // The gear opens the settings; switching sound off is saved in the real store at once and
    // heard by the real sound manager.
    auto* menu = Find<game::MainMenuUIState>();
    ASSERT_NE(menu, nullptr);
    // The pointer is tested first, so the short circuit keeps a missing button from being
    // dereferenced.
    ASSERT_TRUE(menu->_settingButton.Get() != nullptr && menu->_settingButton->ActiveInHierarchy());
    Tap(menu->_settingButton.Get());
    auto* setting = TopIs<game::SettingController>();
    ASSERT_NE(setting, nullptr);
    game::SoundVibrationManager* sounds = game::SoundVibrationManager::Current();
    ASSERT_NE(sounds, nullptr);
    // The tap below toggles, so it only switches sound off if sound starts on.
    ASSERT_TRUE(sounds->IsSoundOn());
    Tap(setting->_changeSoundButton.Get());
    EXPECT_FALSE(sounds->IsSoundOn());
    const std::string saved = game::SaveManager::Store()->GetString("PlayerSetting");
    ASSERT_FALSE(saved.empty());
    // The fallback is true, so a save without this member fails the check instead of passing by
    // accident.
    EXPECT_FALSE(nlohmann::json::parse(saved).value("IsSoundOn", true));
    EXPECT_TRUE(game::SaveManager::Store()->IsPersistent()) << "the real settings file";

    // The policy opens from its link and closes with the back key; then the panel does.
    Tap(setting->_policyButton.Get());
    ASSERT_NE(TopIs<game::PolicyController>(), nullptr);
    BackKey();
    ASSERT_TRUE(BackTo(setting));
    // The open policy stops time, so closing it without accepting must also bring the scale back
    // to 1.
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
    BackKey();
    ASSERT_TRUE(BackTo(session));

    // With no coins and no ad to watch, an upgrade opens the notice, upgrades nothing and
    // leaves time running; the back key closes it.
    auto* upgrades = Find<game::PlayerUpgradesUIController>();
    ASSERT_NE(upgrades, nullptr);
    // Read before the tap, so the check below compares with the level this session really had.
    const int unitLevel = session->GetPlayerData()->GetUnitUpgradeLevel();
    Tap(upgrades->_unitUpgradeButton->_button.Get());
    ASSERT_NE(TopIs<game::NoticeController>(), nullptr);
    EXPECT_EQ(session->GetPlayerData()->GetUnitUpgradeLevel(), unitLevel);
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f) << "the ad fetch gave time back";
    BackKey();
    ASSERT_TRUE(BackTo(session));

    // The network goes: the popup covers the game at the next check; it comes back: gone.
    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    auto* offline = TopIs<game::NoInternetController>();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(rt->GetTime().TimeScale(), 0.0f);
    BackKey();
    // BackKey alone runs only three frames, and a popup that was closing could still be on top
    // then. Twenty more give a wrong dismissal time to show.
    rt->RunFrames(20, FRAME);
    EXPECT_EQ(game::Manager::TopController(), offline) << "the back key does not dismiss it";
    // A different kind of connection than the one set at boot: mobile data has to count as online
    // as well as the local network.
    device->SetReachabilityOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(BackTo(session));
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);

    // The debug panel opens the viewer on the level being played; the keypad picks level 5.
    auto* debug = Find<game::PlaySceneDebugController>();
    ASSERT_NE(debug, nullptr);
    ASSERT_TRUE(debug->Owner().ActiveInHierarchy()) << "a development build shows the panel";
    Tap(debug->_levelEditorButton.Get());
    game::LevelEditorController* editor = nullptr;
    // The controller can exist before its scene has become the main one, so all three conditions
    // are needed before the viewer is used.
    ASSERT_TRUE(RunUntil([&] {
        editor = Find<game::LevelEditorController>();
        return editor != nullptr && game::Manager::MainSceneName() == "LevelEditor" && !rt->Scenes().Busy();
    }));
    EXPECT_EQ(editor->CurrentLevel(), 3);
    rt->RunSeconds(0.5, FRAME); // the fade-in takes the pointers while it runs
    // Finds a keypad key by its object name. An unknown name gives null, which Tap reports as a
    // failure.
    auto key = [&](const std::string& name) -> engine::GameObject* {
        for (engine::ui::Button* button : rt->GetWorld().FindObjectsOfType<engine::ui::Button>())
            if (button->Owner().Name() == name)
                return &button->Owner();
        return nullptr;
    };
    Tap(key("KeyDelete"));
    // The field starts from level 3, so the delete has to empty it before the 5 is typed; the
    // result must be 5 alone.
    Tap(key("Key5"));
    EXPECT_EQ(editor->FieldText(), "5");
    // Loading a level replaces the viewer's controller. The handle shows when the old one is gone,
    // which a raw pointer could not do, as a new object may get the same address.
    engine::Ref<game::LevelEditorController> onThree(editor);
    Tap(editor->_loadButton.Get());
    game::LevelEditorController* onFive = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        onFive = Find<game::LevelEditorController>();
        return !onThree.IsAlive() && onFive != nullptr && !rt->Scenes().Busy();
    }));
    rt->RunSeconds(0.5, FRAME);
    EXPECT_EQ(onFive->CurrentLevel(), 5);
    // CurrentLevel is only the viewer's number; the maker's stage id and its object count show
    // that level 5 was really built.
    EXPECT_EQ(onFive->_levelMaker->GetBuiltStageID(), 5);
    EXPECT_GT(onFive->_levelMaker->GetStageObjects().size(), 0u);

    // Play starts level 5 in the gameplay scene; the panel there brings the viewer back on it.
    Tap(onFive->_playButton.Get());
    // No earlier session has to be excluded here, since the viewer took the place of the gameplay
    // scene.
    game::PlaySceneController* playing = GameplayAfter(nullptr);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->GetSessionData().StageID, 5);
    EXPECT_EQ(playing->GetLevelMakerController()->GetBuiltStageID(), 5);
    rt->RunSeconds(0.5, FRAME);
    Tap(Find<game::PlaySceneDebugController>()->_levelEditorButton.Get());
    // A new controller is looked up on each check, and its level must be 5, the level just played,
    // not the saved 3.
    ASSERT_TRUE(RunUntil([&] {
        auto* back = Find<game::LevelEditorController>();
        return back != nullptr && back->CurrentLevel() == 5 && !rt->Scenes().Busy();
    }));
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 3) << "viewing levels changes no progress";
}

// The counterpart of the notice case above: the ads profile keeps its default "fill", so the
// request is served.
TEST_F(SideScreensScenario, AWatchedRewardedAdPaysTheUpgradeAndOpensNoNotice) {
    Boot("side_rewarded_watched"); // the stand-in fills; its test ads close themselves at their end
    game::PlaySceneController* session = HomeScreenOnLevel3();
    ASSERT_NE(session, nullptr);
    game::PlayerData* data = session->GetPlayerData();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->CheckIfEnoughCoin(game::PlayerData::UnitUpgradePrice(data->GetUnitUpgradeLevel())))
        << "the upgrade can only be paid with an ad";
    const int unitLevel = data->GetUnitUpgradeLevel();
    const float coins = data->GetCoin();
    auto* standIn = dynamic_cast<sdk::StandInMediation*>(game::MediationSdk::Service());
    ASSERT_NE(standIn, nullptr) << "the real stand-in";
    // The counter is shared and not a plain local, because the listener sits in a registry reached
    // through a static call and may outlive this test body.
    auto shown = std::make_shared<int>(0);
    game::TarvikAdsManagerCallbacks::Get().Rewarded.OnRewardedDisplayedEvent.Add(
        [shown](const game::AdData&) { ++*shown; });

    auto* upgrades = Find<game::PlayerUpgradesUIController>();
    ASSERT_NE(upgrades, nullptr);
    Tap(upgrades->_unitUpgradeButton->_button.Get());
    // Without the shown count the wait could end at once, before the ad has opened, because
    // nothing is loading or presented then either. After that it needs the loading state off and
    // no ad on screen.
    ASSERT_TRUE(RunUntil([&] {
        game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
        return *shown > 0 && ads != nullptr && !ads->IsLoadingOn() && standIn->Presenter().Current() == nullptr;
    })) << "the rewarded ad is shown and closes";
    // Gives the reward time to be applied, and a wrongly opened notice time to appear, before both
    // are checked.
    rt->RunFrames(30, FRAME);
    EXPECT_EQ(data->GetUnitUpgradeLevel(), unitLevel + 1) << "the watched ad pays the upgrade";
    EXPECT_EQ(data->GetCoin(), coins) << "no coins spent";
    EXPECT_EQ(game::Manager::TopController(), session) << "no notice after a watched ad";
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
}

TEST_F(SideScreensScenario, WithoutTheRemoteRequirementALostNetworkNeverCoversTheGame) {
    // Boot empties and uses a folder of its own, so the template needs a separate one. TearDown
    // does not know it, hence the removal at the end.
    auto templateDir = services_test::FreshFolder("side_no_requirement_template");
    const std::string source = services_test::WriteFile(
        templateDir / "t.json", services_test::Template({{"is_required_internet", "false"}}));
    Boot("side_no_requirement", source);
    ASSERT_NE(GameplayAfter(nullptr), nullptr);
    ASSERT_NE(game::InternetChecker::Instance(), nullptr);
    // Confirms that the fetched value is in force before the network goes; with the built-in
    // setting the popup would be expected, as the first test shows.
    EXPECT_FALSE(game::InternetChecker::Instance()->IsRequiredInternet()) << "the fetched value is followed";
    device->SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    // Proving that nothing happens takes time, so the game runs 400 frames offline before the
    // check.
    rt->RunFrames(400, FRAME);
    EXPECT_EQ(game::NoInternetController::Instance(), nullptr);
    EXPECT_EQ(rt->GetTime().TimeScale(), 1.0f);
    std::filesystem::remove_all(templateDir);
}

TEST_F(SideScreensScenario, TheOfflineServicesProfileTakesTheNetworkAwayAndThePopupCoversTheGame) {
    Boot("side_offline_profile", {}, -1, {}, true, "offline");
    ASSERT_NE(GameplayAfter(nullptr), nullptr);
    // Boot had set the local network, so this state can only come from the profile.
    EXPECT_EQ(device->Reachability(), engine::NetworkReachability::NotReachable);
    EXPECT_NE(TopIs<game::NoInternetController>(), nullptr);
    EXPECT_EQ(rt->GetTime().TimeScale(), 0.0f);
}

TEST_F(SideScreensScenario, AStartLevelPlaysThatLevelFirstAndTheNextLoadPlaysTheSavedOne) {
    // The 7 is used for one load only. The default of -1 leaves the choice to the saved progress.
    Boot("side_start_level", {}, 7);
    game::PlaySceneController* first = GameplayAfter(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSessionData().StageID, 7);
    EXPECT_EQ(first->GetLevelMakerController()->GetBuiltStageID(), 7);
    const bootedgame::GameplayHandle firstHandle(first);
    game::GameSceneManager::LoadGamePlayScene();
    game::PlaySceneController* next = GameplayAfter(firstHandle);
    ASSERT_NE(next, nullptr);
    // Compared with the live progress instead of a fixed number, so the check holds whatever level
    // the save is at.
    EXPECT_EQ(next->GetSessionData().StageID, game::SaveManager::PlayerProgressData().UnlockedLevel);
}

TEST_F(SideScreensScenario, TheViewerStartedOnItsOwnShowsTheSavedLevelAndPlayingFromItKeepsTheSave) {
    Boot("side_viewer_alone");
    ASSERT_NE(GameplayAfter(nullptr), nullptr);
    // Changed in memory and then saved, since only what reaches the folder survives into the
    // second boot. The values 6 and 777 differ from a new player's, so defaults cannot be mistaken
    // for them.
    game::SaveManager::PlayerProgressData().UnlockedLevel = 6;
    game::SaveManager::PlayerInventoryData().Coin = 777.0f;
    game::SaveManager::SavePlayerProgress();
    game::SaveManager::SavePlayerInventory();
    // Ends the first game completely before the second opens the same folder.
    rt.reset();

    // Keeps the folder and starts directly in the viewer, so the usual first scenes do not run
    // before it.
    Boot("side_viewer_alone", {}, -1, "LevelEditor", false);
    game::LevelEditorController* editor = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        editor = Find<game::LevelEditorController>();
        return editor != nullptr && !rt->Scenes().Busy();
    }));
    EXPECT_EQ(editor->CurrentLevel(), 6) << "the saved level, read without the splash";
    rt->RunSeconds(0.5, FRAME);
    Tap(editor->_playButton.Get());
    const bootedgame::GameplayHandle playing(GameplayAfter(nullptr));
    ASSERT_TRUE(playing.IsAlive());
    game::GameSceneManager::LoadGamePlayScene(); // saves on the way
    ASSERT_NE(GameplayAfter(playing), nullptr);
    // The load above saved the inventory again. Had the viewer's start skipped reading it, that
    // save would have replaced the 777 coins; the fallback of -1 also fails a save without the
    // member.
    const std::string saved = game::SaveManager::Store()->GetString("PlayerInventory");
    ASSERT_FALSE(saved.empty());
    EXPECT_FLOAT_EQ(nlohmann::json::parse(saved).value("Coin", -1.0f), 777.0f);
    EXPECT_EQ(game::SaveManager::PlayerProgressData().UnlockedLevel, 6);
}

} // namespace
