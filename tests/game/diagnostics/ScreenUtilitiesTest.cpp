// Safe-area fitting on a notched and a plain screen, the resolution and orientation event, the
// social link's app-then-browser rule, the platform switch and toggle-driven faces.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/diagnostics/CanvasSafeAreaResizer.h"
#include "game/diagnostics/OpenURLScript.h"
#include "game/diagnostics/PlatformCheckSwitchActive.h"
#include "game/diagnostics/ToggleActiveObject.h"

namespace {

using game::CanvasSafeAreaResizer;
constexpr float FRAME = 1.0f / 60.0f;

// One screen layout: `safe` is in pixels as x, y, width, height with y counted from the bottom,
// and the anchors are the expected panel corners as fractions of a 1080 by 2340 screen.
struct SafeCase {
    const char* name;
    engine::PixelRect safe;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
};

class SafeArea : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeArea, FitsThePanelToTheSafeAreaAsFractionsOfTheScreen) {
    const SafeCase& c = GetParam();
    engine::Runtime rt;
    rt.GetScreen().SetSize(1080, 2340);
    rt.GetScreen().SetSafeArea(c.safe);
    engine::World& world = rt.GetWorld();
    // Awake is held back until the hierarchy is complete. The resizer looks for its panel among
    // the canvas's children, and the anchors are read right after the resume without running a
    // frame, so the fit has to happen during Awake.
    world.SuspendAwake();
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* panel = world.CreateGameObject("SafeArea");
    panel->GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<CanvasSafeAreaResizer>(); // the first child by default
    world.ResumeAwake();
    EXPECT_NEAR(rect->anchorMin.x, c.anchorMin.x, 1e-5f) << c.name;
    EXPECT_NEAR(rect->anchorMin.y, c.anchorMin.y, 1e-5f) << c.name;
    EXPECT_NEAR(rect->anchorMax.x, c.anchorMax.x, 1e-5f) << c.name;
    EXPECT_NEAR(rect->anchorMax.y, c.anchorMax.y, 1e-5f) << c.name;
    // With no size delta, the panel's size comes from its anchors alone and matches the safe area
    // exactly.
    EXPECT_EQ(rect->sizeDelta, glm::vec2(0.0f));
}

// The upper anchor is origin plus size over the screen: for the notched case 102 + 2106 = 2208,
// which leaves 2340 - 2208 = 132 for the notch. The cut-out case does the same across, 88 + 904 =
// 992 of 1080, leaving 88 on either side.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeArea,
    ::testing::Values(SafeCase{"plain", {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
                      // A notch of 132 pixels at the top and a home bar of 102 at the bottom.
                      SafeCase{"notched", {0, 102, 1080, 2106}, {0, 102.0f / 2340}, {1, 2208.0f / 2340}},
                      SafeCase{"landscape cut-out", {88, 0, 904, 2340}, {88.0f / 1080, 0}, {992.0f / 1080, 1}}));

class Resizers : public ::testing::Test {
protected:
    // Builds a canvas with one child panel and a resizer, then returns the panel's rect, which is
    // what the resizer moves. The canvas itself is reached through the panel's parent.
    engine::ui::RectTransform* AddCanvas(const std::string& name) {
        engine::World& world = rt.GetWorld();
        world.SuspendAwake();
        engine::GameObject* canvas = world.CreateGameObject(name);
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* panel = world.CreateGameObject(name + "Panel");
        panel->GetTransform().SetParent(&canvas->GetTransform(), false);
        auto* rect = panel->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<CanvasSafeAreaResizer>();
        world.ResumeAwake();
        return rect;
    }
    engine::Runtime rt;
};

TEST_F(Resizers, BothPanelsAreRefittedWhenTheSafeAreaChangesThoughOnlyTheFirstChecks) {
    engine::ui::RectTransform* first = AddCanvas("Home");
    engine::ui::RectTransform* second = AddCanvas("Popup");
    rt.Frame(FRAME);
    // The helper list is static state shared by the resizers, which is how the one that checks can
    // refit the panels of the others.
    EXPECT_EQ(CanvasSafeAreaResizer::State().helpers.size(), 2u);
    // On the 540 by 960 screen this gives 48 / 960 = 0.05 for the lower anchor and (48 + 864) /
    // 960 = 0.95 for the upper one.
    rt.GetScreen().SetSafeArea({0, 48, 540, 864});
    rt.Frame(FRAME);
    for (engine::ui::RectTransform* rect : {first, second}) {
        EXPECT_NEAR(rect->anchorMin.y, 48.0f / 960, 1e-5f);
        EXPECT_NEAR(rect->anchorMax.y, 912.0f / 960, 1e-5f);
    }
    // The first one gone, the second takes over the checks.
    rt.GetWorld().Destroy(&first->Owner().GetTransform().Parent()->Owner());
    // This frame lets the destruction take effect before the safe area changes again, so that the
    // next change can be noticed only by the second resizer.
    rt.Frame(FRAME);
    rt.GetScreen().SetSafeArea({0, 0, 540, 960});
    rt.Frame(FRAME);
    EXPECT_NEAR(second->anchorMin.y, 0.0f, 1e-5f);
    EXPECT_EQ(CanvasSafeAreaResizer::State().helpers.size(), 1u);
}

TEST_F(Resizers, RotatingAPhoneRaisesTheChangeOnceForTheOrientation) {
    engine::DeviceOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_resizers").string();
    auto* device = rt.AddSystem(std::make_unique<engine::Device>(options));
    device->SetPlatformOverride(engine::RuntimePlatform::Android);
    AddCanvas("Home");
    int changes = 0;
    CanvasSafeAreaResizer::AddResolutionOrOrientationListener([&] { ++changes; });
    rt.Frame(FRAME);
    // The first frame finds the size and orientation that were already recorded, so creating a
    // resizer raises no event.
    EXPECT_EQ(changes, 0);
    // Swapping 540 by 960 for 960 by 540 changes the resolution and the orientation in the same
    // frame, which could raise the event twice.
    rt.GetScreen().SetSize(960, 540);
    rt.Frame(FRAME);
    EXPECT_EQ(changes, 1) << "the resolution step finds the new size already recorded";
    EXPECT_EQ(CanvasSafeAreaResizer::State().lastOrientation, game::ScreenOrientation::LandscapeLeft);
    rt.GetScreen().SetSize(900, 540); // a desktop-style resize: resolution only
    rt.Frame(FRAME);
    EXPECT_EQ(changes, 2);
}

// The device's URL opener is replaced by one that records each address in `opened` and reports
// success, so the tests can read which pages were asked for, and in what order, without a browser
// starting.
class SocialLink : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DeviceOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_sociallink").string();
        options.urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        device = rt.AddSystem(std::make_unique<engine::Device>(options));
        link = rt.GetWorld().CreateGameObject("FollowUs")->AddComponent<game::OpenURLScript>();
        link->url = "https://www.example.com/studio";
        // One frame lets the link component start before a test clicks it.
        rt.Frame(FRAME);
    }
    void RunSeconds(double seconds) {
        // The added half rounds to the nearest frame, since a product such as 0.9 * 60 may land
        // just below 54 and the cast would cut it to 53.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            rt.Frame(FRAME);
    }
    engine::Runtime rt;
    engine::Device* device = nullptr;
    game::OpenURLScript* link = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SocialLink, WithoutAnAppLinkTheWebPageOpensAtOnce) {
    // No frame runs between the click and the check: without an app link there is nothing to wait
    // for.
    link->OpenUrl();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.com/studio"}));
    EXPECT_FALSE(link->clicked);
}

TEST_F(SocialLink, WhenTheAppDoesNotTakeOverTheBrowserOpensOneSecondLater) {
    link->appUrl = "https://m.example.com/studio";
    link->OpenUrl();
    // 54 frames stay short of the one-second wait, and the 12 that follow bring the total to 66,
    // past it. The two checks thus bracket the moment the browser opens.
    RunSeconds(0.9);
    EXPECT_EQ(opened.size(), 1u);
    RunSeconds(0.2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://m.example.com/studio", "https://www.example.com/studio"}));
    EXPECT_FALSE(link->clicked);
}

TEST_F(SocialLink, WhenTheAppTookOverTheBrowserStaysClosedOnReturn) {
    link->appUrl = "https://m.example.com/studio";
    link->OpenUrl();
    // Losing and regaining the focus is how the script learns that another app came to the front.
    // The 72 frames afterwards outlast the one-second wait, so a fallback still pending would show
    // up in `opened`.
    link->OnApplicationFocus(false);
    link->OnApplicationFocus(true);
    RunSeconds(1.2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://m.example.com/studio"}));
}

TEST_F(SocialLink, AnAppSchemeLinkIsRefusedAndTheWebPageOpensInstead) {
    // The opener accepts whatever it is given, so the missing entry shows that the script turned
    // this link down before calling it.
    link->appUrl = "fb://page/12345";
    link->OpenUrl();
    RunSeconds(1.2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.com/studio"}));
}

TEST(PlatformSwitch, HidesItsObjectOnlyOnTheListedPlatforms) {
    for (engine::RuntimePlatform platform : {engine::RuntimePlatform::IOS, engine::RuntimePlatform::Android}) {
        // Each platform gets a runtime of its own, so an object hidden in one pass cannot affect
        // the next.
        engine::Runtime rt;
        engine::DeviceOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "crowdrun_platformswitch").string();
        // The platform is overridden before the first frame, in which the switch reads it.
        rt.AddSystem(std::make_unique<engine::Device>(options))->SetPlatformOverride(platform);
        engine::GameObject* restore = rt.GetWorld().CreateGameObject("RestorePurchases");
        auto* sw = restore->AddComponent<game::PlatformCheckSwitchActive>();
        sw->deactivePlatforms = {engine::RuntimePlatform::Android};
        rt.Frame(FRAME);
        const bool hidden = platform == engine::RuntimePlatform::Android;
        EXPECT_EQ(restore->ActiveSelf(), !hidden);
        EXPECT_EQ(sw->active, !hidden);
    }
}

TEST(ToggleFaces, ASwitchedToggleShowsItsOnFaceAtOnceAndAfterEveryChange) {
    engine::Runtime rt;
    engine::World& world = rt.GetWorld();
    world.SuspendAwake();
    engine::GameObject* object = world.CreateGameObject("MusicToggle");
    auto* toggle = object->AddComponent<engine::ui::Toggle>();
    // Switched on silently and before the faces component exists, so the faces cannot learn it
    // from a change event and have to read the toggle's state when they awake.
    toggle->SetIsOnWithoutNotify(true);
    engine::GameObject* on = world.CreateGameObject("On");
    engine::GameObject* off = world.CreateGameObject("Off");
    auto* faces = object->AddComponent<game::ToggleActiveObject>();
    faces->onObject = on;
    faces->offObject = off;
    world.ResumeAwake();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    // Followed by one more change, to show that the faces still follow the toggle after the
    // repeated set-up, while the toggle itself has become non-interactable.
    faces->SetInteractable(false); // initialising again changes nothing
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(toggle->interactable);
}

} // namespace
