// Debug flags per build kind and switch, the switch's callbacks, and the objects that show
// themselves only in debug mode or development builds.
#include <filesystem>

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "game/diagnostics/DebugManager.h"
#include "game/diagnostics/DebugModeFlag.h"
#include "game/diagnostics/DebugModeToggle.h"
#include "game/diagnostics/DebugObject.h"
#include "game/diagnostics/DebugSwitchActive.h"
#include "game/diagnostics/ObjectRemoteConfigChanger.h"
#include "engine/log/Log.h"

namespace {

// The build kind a test asks for, whatever kind of build the test program is: a test-only
// environment switch decides (a debug build counts as a development build by default).
inline constexpr const char* TEST_BUILD_VARIABLE = "CROWDRUN_TEST_DEVELOPMENT_BUILD";
// Call this before the Device is built, since the options carry the build kind into it. The final
// 1 makes setenv overwrite, so a value left by an earlier test or the shell does not win. The
// option and the variable get the same answer.
void AskForBuild(engine::DeviceOptions& options, bool devBuild) {
    ::setenv(TEST_BUILD_VARIABLE, devBuild ? "1" : "0", 1);
    options.developmentBuild = devBuild;
    options.developmentBuildVariable = TEST_BUILD_VARIABLE;
}

using game::DebugModeFlag;

// One row of the truth table. Joined flags are not all read alike: DebugMode_DevBuild needs both
// the switch and a development build, while Release joined with DebugMode passes on either. A
// release build with the switch off therefore gives false for the first and true for the second.
struct FlagCase {
    DebugModeFlag flag;
    bool devBuild;
    bool debugMode;
    bool expected;
};

class DebugFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DebugFlags, FollowTheBuildKindAndTheSwitch) {
    const FlagCase& c = GetParam();
    engine::Runtime rt;
    engine::DeviceOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_debugflags").string();
    AskForBuild(options, c.devBuild);
    rt.AddSystem(std::make_unique<engine::Device>(options));
    game::DebugManager::SetDebugModeActive(c.debugMode);
    EXPECT_EQ(game::DebugManager::CheckDebugFlag(c.flag), c.expected)
        << "flag " << static_cast<int>(c.flag) << " dev " << c.devBuild << " switch " << c.debugMode;
    // The plain function gets build and switch as arguments and must agree with the manager, which
    // has to find both out for itself.
    EXPECT_EQ(game::EvaluateDebugFlag(c.flag, c.devBuild, c.debugMode), c.expected);
}

// Each row states its build; AskForBuild makes the device see it.
INSTANTIATE_TEST_SUITE_P(
    Table, DebugFlags,
    ::testing::Values(FlagCase{DebugModeFlag::NotSet, true, true, false},
                      FlagCase{DebugModeFlag::Release, false, false, true},
                      FlagCase{DebugModeFlag::Release, true, true, false},
                      FlagCase{DebugModeFlag::DevBuild, true, false, true},
                      FlagCase{DebugModeFlag::DevBuild, false, true, false},
                      FlagCase{DebugModeFlag::Always, false, false, true},
                      FlagCase{DebugModeFlag::Always, true, false, true},
                      FlagCase{DebugModeFlag::DebugMode, false, true, true},
                      FlagCase{DebugModeFlag::DebugMode, true, false, false},
                      // Both bits, read as "both": a release build with the switch on is not enough.
                      FlagCase{DebugModeFlag::DebugMode_DevBuild, false, true, false},
                      FlagCase{DebugModeFlag::DebugMode_DevBuild, true, false, false},
                      FlagCase{DebugModeFlag::DebugMode_DevBuild, true, true, true},
                      // Release + DebugMode (5): release builds, or the switch anywhere.
                      FlagCase{DebugModeFlag::Release | DebugModeFlag::DebugMode, false, false, true},
                      FlagCase{DebugModeFlag::Release | DebugModeFlag::DebugMode, true, false, false},
                      FlagCase{DebugModeFlag::Release | DebugModeFlag::DebugMode, true, true, true}));

class DebugModeObjects : public ::testing::Test {
protected:
    // Called from the test bodies rather than from SetUp, as the build kind differs between tests.
    // It has to come before the first object whose component asks for the build.
    void SetUpDevice(bool devBuild) {
        engine::DeviceOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_debugobjects").string();
        AskForBuild(options, devBuild);
        rt.AddSystem(std::make_unique<engine::Device>(options));
    }
    engine::GameObject* Make(const char* name) { return rt.GetWorld().CreateGameObject(name); }
    engine::Runtime rt;
};

TEST_F(DebugModeObjects, SettingTheSwitchCallsEveryCallbackEvenWhenUnchangedAndStartsOffEachRuntime) {
    SetUpDevice(false);
    std::vector<bool> seen;
    // The listener holds a reference to the local vector, so it is removed before the test ends.
    // That removal is also why the later switch-off leaves no third entry in seen.
    int id = game::DebugManager::AddDebugModeListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(game::DebugManager::DebugModeActive());
    // The switch is off already, yet this call is still reported: it gives the first false in
    // seen.
    game::DebugManager::SetDebugModeActive(false);
    game::DebugManager::SetDebugModeActive(true);
    game::DebugManager::RemoveDebugModeListener(id);
    game::DebugManager::SetDebugModeActive(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // In a release build the switch alone is not debug mode.
    game::DebugManager::SetDebugModeActive(true);
    // IsDebugMode wants a development build as well, while the DebugMode flag looks at the switch
    // alone, so the same state gives two different answers.
    EXPECT_FALSE(game::DebugManager::IsDebugMode());
    EXPECT_TRUE(game::DebugManager::CheckDebugFlag(DebugModeFlag::DebugMode));
}

TEST_F(DebugModeObjects, ASwitchedObjectHidesAtStartAndShowsWhenATesterTurnsDebugModeOnInADevelopmentBuild) {
    SetUpDevice(true);
    engine::World& world = rt.GetWorld();
    // Components would otherwise wake on being added, before listenToDebugModeChange and mode are
    // set, and would act on the defaults.
    world.SuspendAwake();
    engine::GameObject* listening = Make("Listening");
    auto* a = listening->AddComponent<game::DebugSwitchActive>();
    a->listenToDebugModeChange = true;
    engine::GameObject* deaf = Make("Deaf");
    deaf->AddComponent<game::DebugSwitchActive>();
    engine::GameObject* buildOnly = Make("BuildOnly");
    buildOnly->AddComponent<game::DebugSwitchActive>()->mode = game::DebugSwitchActive::Modes::ShowInDebugBuild;
    engine::GameObject* button = Make("Toggle");
    button->AddComponent<engine::ui::Button>();
    button->AddComponent<game::DebugModeToggle>();
    world.ResumeAwake();
    rt.Frame(1.0f / 60.0f);
    EXPECT_FALSE(listening->ActiveSelf());
    EXPECT_FALSE(deaf->ActiveSelf());
    EXPECT_TRUE(buildOnly->ActiveSelf());

    // The listening object is inactive at this point and must still get the callback, or it could
    // never bring itself back. The click reaches the toggle through the button on the same object.
    button->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(game::DebugManager::DebugModeActive());
    EXPECT_TRUE(listening->ActiveSelf());
    EXPECT_FALSE(deaf->ActiveSelf()) << "only listeners follow the switch";
    button->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(listening->ActiveSelf());
}

TEST_F(DebugModeObjects, DebugObjectsSwitchOffOutsideDevelopmentBuilds) {
    for (bool dev : {false, true}) {
        // The build kind is fixed when the device is made, so each round needs a runtime and
        // device of its own; the fixture's runtime stays without a device.
        engine::Runtime local;
        engine::DeviceOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_debugobject").string();
        AskForBuild(options, dev);
        local.AddSystem(std::make_unique<engine::Device>(options));
        engine::GameObject* panel = local.GetWorld().CreateGameObject("DebugPanel");
        panel->AddComponent<game::DebugObject>();
        local.Frame(1.0f / 60.0f);
        EXPECT_EQ(panel->ActiveSelf(), dev);
    }
}

TEST_F(DebugModeObjects, OnlyTheFirstManagerStaysAndItSurvivesSceneChanges) {
    SetUpDevice(false);
    engine::GameObject* first = Make("DebugManager");
    first->AddComponent<game::DebugManager>();
    engine::GameObject* second = Make("DebugManager2");
    second->AddComponent<game::DebugManager>();
    // A raw pointer would dangle once the second manager's object is destroyed; the Ref can still
    // be asked whether it is alive.
    engine::Ref<engine::GameObject> duplicate(second);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(game::DebugManager::instance(), first->GetComponent<game::DebugManager>());
    EXPECT_FALSE(duplicate.IsAlive());
    EXPECT_EQ(first->GetScene(), &rt.Scenes().PersistentScene());
    // Both accessors return references, so the test can assign through them. The detail line joins
    // stage and seed with a hyphen: Stage_3 and 42 give Stage_3-42.
    game::DebugManager::CurrentStageName() = "Stage_3";
    game::DebugManager::currentSeed() = 42;
    EXPECT_EQ(game::DebugManager::LogCurrentGameDetail(), "Stage_3-42");
}

} // namespace

namespace {

TEST(ObjectRemoteConfigChanger, SwitchesOnTheSecondEntrysObjectAndNoOther) {
    engine::Runtime rt;
    engine::World& world = rt.GetWorld();
    std::vector<engine::GameObject*> items;
    for (const char* name : {"Set0", "Set1", "Set2"}) {
        items.push_back(world.CreateGameObject(name));
        items.back()->SetActive(false);
    }
    // Held back so that dataSet is filled before the changer wakes. ResumeAwake then does the
    // switching at once, as no frame runs before the checks.
    world.SuspendAwake();
    auto* changer = world.CreateGameObject("Changer")->AddComponent<game::ObjectRemoteConfigChanger>();
    for (size_t i = 0; i < items.size(); ++i)
        changer->dataSet.push_back({static_cast<int32_t>(i + 1), items[i]});
    world.ResumeAwake();
    EXPECT_FALSE(items[0]->ActiveSelf());
    EXPECT_TRUE(items[1]->ActiveSelf());
    EXPECT_FALSE(items[2]->ActiveSelf());

    engine::LogCapture log;
    // Nothing holds this one back, so it wakes with an empty dataSet and, having no second entry,
    // logs one warning. The capture starts after the first changer, so only this one is counted.
    world.CreateGameObject("Short")->AddComponent<game::ObjectRemoteConfigChanger>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace
