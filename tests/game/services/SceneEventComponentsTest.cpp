// The scene components that log an event on a click, a toggle, or a screen's first frame.
#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/LogFirebaseEventOnClick.h"
#include "game/services/LogFirebaseOnStart.h"

using services_test::Launch;
using services_test::Profile;

namespace {
// Builds a button, a toggle and a screen in a bare world, fires their callbacks directly and reads
// back the names that reached the event store. The helper lists the names from a given position
// on, in stored order, so events logged by the launch itself stay out of the comparison.
std::vector<std::string> NamesAfter(size_t from) {
    std::vector<std::string> names;
    auto all = game::SdkServices::Instance().eventStore->Events();
    for (size_t i = from; i < all.size(); ++i)
        names.push_back(all[i].name);
    return names;
}
} // namespace

TEST(SceneEventComponents, ClicksTogglesAndScreenStartsLogTheirEvents) {
    engine::MemorySettingsStore settings;
    Launch launch(settings, Profile("normal"));
    launch.Settle();
    // Taken after Settle(), so that whatever the launch logged is already counted.
    size_t from = launch.Events().Events().size();
    auto& world = launch.rt.GetWorld();

    auto* buttonObject = world.CreateGameObject("Play");
    auto* button = buttonObject->AddComponent<engine::ui::Button>();
    buttonObject->AddComponent<game::LogFirebaseEventOnClick>()->eventName = "Home_Btn_TapToPlay_Tap";
    auto* toggleObject = world.CreateGameObject("Vibe");
    auto* toggle = toggleObject->AddComponent<engine::ui::Toggle>();
    auto* onToggle = toggleObject->AddComponent<game::LogFirebaseEventOnClick>();
    onToggle->uiType = game::LogFirebaseEventOnClick::UIType::Toggle;
    onToggle->eventName = "GameSetting_Vibe_On";
    onToggle->eventName_ToggleOff = "GameSetting_Vibe_Off";
    auto* screen = world.CreateGameObject("HomeScreen")->AddComponent<game::LogFirebaseOnStart>();
    screen->eventName = "Home";
    // With this type the stored event is named screen_view, not "Home".
    screen->m_Type = game::LogFirebaseOnStart::Type::ScreenName;
    engine::LogCapture log;
    // A click component with no button beside it must log a message and leave the others working.
    auto* lonely = world.CreateGameObject("NoButton")->AddComponent<game::LogFirebaseEventOnClick>();
    (void)lonely;
    // This frame has to run before the callbacks are fired. The screen logs its event in it, so
    // screen_view leads the list.
    launch.rt.RunFrames(1);
    EXPECT_TRUE(log.Contains("NoButton LogFirebaseEventOnClick No button component"));

    button->onClick.Invoke();
    // The value passed picks the name: false gives eventName_ToggleOff, true gives eventName.
    toggle->onValueChanged.Invoke(false);
    toggle->onValueChanged.Invoke(true);
    EXPECT_EQ(NamesAfter(from), (std::vector<std::string>{"screen_view", "Home_Btn_TapToPlay_Tap",
                                                           "GameSetting_Vibe_Off", "GameSetting_Vibe_On"}));
}
