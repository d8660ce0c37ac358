/*
 * Checks the stack of screens that the manager keeps: one main screen with popups above it, each
 * popup with a higher canvas order and its own dimming shield. The tests open screens through
 * Manager, let the change settle, then compare the stack, the scene data, the log of controller
 * events and the state of the input blocker. Several of them use wrong or awkward requests, such
 * as closing the main screen, closing twice, an unregistered scene or one without a controller,
 * and require that the stack stays usable and input is not left blocked. The last test drives the
 * shield's state machine directly.
 */
#include <algorithm>

#include "ScreenTestKit.h"

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace screentest;
using game::Manager;
using game::ManagerObject;

namespace {
int SortOrder(TestScreen* screen) {
    return screen->GetCanvas()->sortingOrder;
}
} // namespace

TEST_F(ScreenStack, AddedScreensStackOverTheMainOneTenCanvasOrdersApart) {
    AddScreen("Home");
    AddScreen("PopupA");
    AddScreen("PopupB");
    TestScreen* home = OpenMain("Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Manager::MainController(), home);
    EXPECT_EQ(Manager::MainSceneName(), "Home");
    EXPECT_EQ(SortOrder(home), 0);
    EXPECT_EQ(home->CreatedShield(), nullptr) << "the main screen is not dimmed";

    TestScreen* a = AddPopup("PopupA");
    TestScreen* b = AddPopup("PopupB");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SortOrder(a), 10);
    EXPECT_EQ(SortOrder(b), 20);
    // The order follows from the depth in the stack: 0 for the main screen and 10 more for each
    // screen above it, so two popups end at 20.
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 20);
    EXPECT_EQ(Manager::TopController(), b);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"PopupB", "PopupA", "Home"}));
    EXPECT_EQ(Manager::MainController(), home) << "popups never become the main screen";
    EXPECT_EQ(home->GetCanvas()->worldCamera.Get(), ManagerObj().m_UiCamera.Get());
    EXPECT_EQ(b->GetCanvas()->worldCamera.Get(), ManagerObj().m_UiCamera.Get());

    // Each popup dims what is below it with a shield behind its own widgets.
    for (TestScreen* popup : {a, b}) {
        engine::ui::Image* shield = popup->CreatedShield();
        ASSERT_NE(shield, nullptr) << popup->name;
        EXPECT_EQ(shield->Owner().Name(), "Shield");
        EXPECT_EQ(shield->GetTransform().Parent(), &popup->GetCanvas()->GetTransform());
        // Being the first child is what puts the shield behind the popup's widgets while it still
        // covers the screens below.
        EXPECT_EQ(popup->GetCanvas()->GetTransform().Children().front(), &shield->GetTransform());
        EXPECT_EQ(shield->color, Manager::ShieldColor());
        EXPECT_EQ(shield->Owner().Layer(), game::Controller::UI_LAYER);
    }
    // Only the top popup takes the pointer; the shields keep it from the screens below.
    ui->Tap(Centre());
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(a->clicks + home->clicks, 0);
    engine::ui::Image* bShield = b->CreatedShield();
    // With the button gone, a press at the centre reaches the popup's shield. It must stop there
    // and not fall through to the buttons of the lower screens.
    b->button->Owner().SetActive(false);
    EXPECT_EQ(ui->Raycast(Centre()), bShield);
    ui->Tap(Centre());
    EXPECT_EQ(a->clicks + home->clicks, 0);
}

TEST_F(ScreenStack, ClosingTheTopScreenRefocusesTheOneBelowAndUnloadsIt) {
    AddScreen("Home");
    AddScreen("PopupA");
    AddScreen("PopupB");
    OpenMain("Home");
    TestScreen* a = AddPopup("PopupA");
    int hiddenCallbacks = 0;
    std::vector<std::string> hiddenReports;
    Manager::SetOnSceneHidden([&](game::Controller& c) { hiddenReports.push_back(c.SceneName()); });
    // The data and the shown callback are left empty; the last argument is the hidden callback.
    ASSERT_TRUE(Manager::Add("PopupB", {}, {}, [&] { ++hiddenCallbacks; }));
    ASSERT_TRUE(Settle());
    // Held through a Ref because the controller goes away with its scene, and the test asks about
    // it afterwards.
    engine::Ref<TestScreen> b(Screen("PopupB"));
    ASSERT_TRUE(b);
    // Drops the lines logged while opening, so the exact list below covers the close alone.
    log.lines.clear();

    Manager::Close(*b);
    EXPECT_EQ(Manager::TopController(), a) << "the stack drops the screen at once";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(b) << "the closed screen's controller reads absent once its scene is unloaded";
    EXPECT_EQ(rt.Scenes().GetSceneByName("PopupB"), nullptr);
    EXPECT_EQ(hiddenCallbacks, 1);
    EXPECT_EQ(hiddenReports, (std::vector<std::string>{"PopupB"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"PopupB:OnHidden", "PopupA:OnReFocus"}));
    EXPECT_EQ(Manager::InterSceneDatas().count("PopupB"), 0u);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"PopupA", "Home"}));
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 10);

    // The next popup goes back to order 20, over the remaining one.
    TestScreen* again = AddPopup("PopupB");
    EXPECT_EQ(SortOrder(again), 20);
}

TEST_F(ScreenStack, TheMainScreenCannotBeClosedAndAClosedScreenIsNotClosedTwice) {
    AddScreen("Home");
    AddScreen("Popup");
    TestScreen* home = OpenMain("Home");
    TestScreen* popup = AddPopup("Popup");
    engine::LogCapture capture;
    // Closing the main screen is refused with a log message and leaves the stack as it was.
    Manager::Close(*home);
    EXPECT_TRUE(capture.Contains("Only added scene can be closed."));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Popup", "Home"}));

    Manager::Close(*popup);
    // No frame runs between the two calls, so the second finds a close already under way. It must
    // add neither another OnHidden nor another OnReFocus.
    Manager::Close(*popup); // a double tap on a close button
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log.Count("Popup:OnHidden"), 1u);
    EXPECT_EQ(log.Count("Home:OnReFocus"), 1u);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
    EXPECT_EQ(ManagerObj().m_State, ManagerObject::State::SHIELD_OFF);
}

TEST_F(ScreenStack, TheOpenersDataReachesOnActiveUnchanged) {
    struct Reward {
        float coins = 0;
    } reward{156.0f};
    AddScreen("Home");
    AddScreen("Win");
    TestScreen* home = OpenMain("Home", 7);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->received.type(), typeid(int));
    EXPECT_EQ(std::any_cast<int>(home->received), 7);

    // Passes an address, so std::any carries a Reward* and the struct must live as long as the
    // popup reads it. The typeid check below fails if a Reward is passed by value.
    TestScreen* win = AddPopup("Win", &reward);
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->received.type(), typeid(Reward*));
    EXPECT_EQ(std::any_cast<Reward*>(win->received), &reward) << "the very object, not a copy";
    // The controller and the manager's table share one record, so what is changed through one is
    // seen through the other.
    EXPECT_TRUE(win->sceneData != nullptr && win->sceneData == Manager::InterSceneDatas().at("Win"));
    EXPECT_EQ(win->sceneData->loadSceneMode, engine::LoadSceneMode::Additive);
    EXPECT_EQ(win->sceneData->scene, rt.Scenes().GetSceneByName("Win")->Handle());

    AddScreen("Notice");
    TestScreen* plain = AddPopup("Notice");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->received.has_value()) << "no data reads as empty";
}

TEST_F(ScreenStack, AScreenWhoseSceneIsNotRegisteredIsRefusedAndChangesNothing) {
    AddScreen("Home");
    AddScreen("Popup");
    TestScreen* home = OpenMain("Home");
    AddPopup("Popup");
    // Taken with a popup open, so a refused request that disturbed either the main screen or the
    // popup would show up.
    const auto before = StackNames();
    const auto datasBefore = Manager::InterSceneDatas().size();

    struct Case {
        const char* what;
        std::function<bool()> open;
    };
    // The three ways to open a screen must refuse alike: return false, log one error that names
    // the scene and leave the state untouched.
    const Case cases[] = {
        {"Add", [] { return Manager::Add("Missing", 1); }},
        {"Load", [] { return Manager::Load("Missing", 1); }},
        {"LoadAsync", [] { return Manager::LoadAsync("Missing", 1); }},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        EXPECT_FALSE(c.open()) << c.what;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << c.what;
        EXPECT_TRUE(capture.Contains("'Missing'")) << c.what;
        EXPECT_EQ(ManagerObj().m_State, ManagerObject::State::SHIELD_OFF) << c.what;
        EXPECT_FALSE(ManagerObj().m_ShieldActive) << c.what << ": input stays unblocked";
        // Gives a fade or load started by mistake 30 frames to show itself before the state is
        // compared.
        rt.RunFrames(30);
        EXPECT_EQ(StackNames(), before) << c.what;
        EXPECT_EQ(Manager::InterSceneDatas().size(), datasBefore) << c.what;
        EXPECT_EQ(Manager::InterSceneDatas().count("Missing"), 0u) << c.what;
        EXPECT_EQ(Manager::MainController(), home) << c.what;
        EXPECT_FALSE(Manager::LoadingSceneAsync()) << c.what;
        EXPECT_FALSE(ManagerObj().sceneTransitionShield->IsShown()) << c.what << ": no fade";
    }
    // The stack still works afterwards.
    AddScreen("Later");
    // "Home" is at 0 and "Popup" at 10, so 20 for the next screen shows that the refused requests
    // used up no place in the stack.
    EXPECT_EQ(SortOrder(AddPopup("Later")), 20);
}

TEST_F(ScreenStack, TheBackKeyGoesToTheTopScreenOnly) {
    // "Home" handles the key itself, while "Popup" keeps the default that closes it. One press on
    // each therefore shows both behaviours.
    AddScreen("Home", [](game::ScreenParts<TestScreen>& s) { s.controller->ownBackKey = true; });
    AddScreen("Popup");
    OpenMain("Home");
    AddPopup("Popup");
    log.lines.clear();

    input->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    // Released before the second press further down, so that one counts as a new key-down.
    input->ScriptKeyUp(engine::InputKey::Back);
    EXPECT_EQ(log.Count("Popup:OnKeyBack"), 1u);
    EXPECT_EQ(log.Count("Home:OnKeyBack"), 0u);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"})) << "the popup's default closes it";

    input->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    input->ScriptKeyUp(engine::InputKey::Back);
    rt.Frame(FRAME);
    EXPECT_EQ(log.Count("Home:OnKeyBack"), 1u);
    EXPECT_EQ(log.Count("Popup:OnKeyBack"), 1u);
}

TEST_F(ScreenStack, TheBackKeyIsIgnoredWhileInputIsBlocked) {
    AddScreen("Home", [](game::ScreenParts<TestScreen>& s) { s.controller->ownBackKey = true; });
    AddScreen("Other", [](game::ScreenParts<TestScreen>& s) { s.controller->ownBackKey = true; });
    OpenMain("Home");
    log.lines.clear();
    ASSERT_TRUE(Manager::Load("Other"));
    // Press and release on every frame of the change: fade out, load, fade in.
    int presses = 0;
    // The limit of 200 ends the loop if the blocker is not lifted. Each round takes two frames, so
    // the more than five presses required below span at least twelve frames of the change.
    while (ManagerObj().m_ShieldActive && presses < 200) {
        input->ScriptKeyDown(engine::InputKey::Back);
        rt.Frame(FRAME);
        input->ScriptKeyUp(engine::InputKey::Back);
        rt.Frame(FRAME);
        ++presses;
    }
    EXPECT_GT(presses, 5);
    EXPECT_EQ(log.Count("Home:OnKeyBack") + log.Count("Other:OnKeyBack"), 0u);
    // The same key gets through once the blocker is down, so the zero counts above are due to the
    // blocking and not to a key that did nothing.
    input->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    EXPECT_EQ(log.Count("Other:OnKeyBack"), 1u);
}

TEST_F(ScreenStack, ARegisteredNameOpenedTwiceWarnsAndReplacesItsData) {
    AddScreen("Home");
    AddScreen("Popup");
    OpenMain("Home");
    engine::LogCapture capture;
    ASSERT_TRUE(Manager::Add("Popup", 1));
    // No frame separates the two requests, so this one meets the record of the first. It warns but
    // still returns true, and its data wins: the table holds 2, not 1, at the end.
    ASSERT_TRUE(Manager::Add("Popup", 2));
    EXPECT_TRUE(capture.Contains("A scene data for scene 'Popup' already exist."));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(std::any_cast<int>(Manager::InterSceneDatas().at("Popup")->data), 2);
}

TEST_F(ScreenStack, ASceneWithoutAControllerOpenedAsAScreenDoesNotLeaveInputBlocked) {
    AddScreen("Home");
    // The builder creates a bare object and no controller, so the scene loads normally but offers
    // nothing the manager can put on its stack.
    rt.Scenes().RegisterScene(
        "Plain", [](engine::Runtime& r, engine::Scene&) { r.GetWorld().CreateGameObject("JustScenery"); });
    TestScreen* home = OpenMain("Home");
    struct Case {
        const char* what;
        std::function<bool()> open;
        bool replacesMain;
    };
    // The order matters. Add leaves "Home" in place, so `home` can still be compared; Load removes
    // it, and the pointer is not used after that.
    const Case cases[] = {
        {"Add", [] { return Manager::Add("Plain"); }, false},
        {"Load", [] { return Manager::Load("Plain"); }, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        ASSERT_TRUE(c.open()) << c.what;
        ASSERT_TRUE(Settle()) << c.what << ": the change ends";
        EXPECT_TRUE(capture.Contains("'Plain'")) << c.what;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << c.what;
        EXPECT_FALSE(ManagerObj().m_ShieldActive) << c.what;
        // A failed main change has already given up "Home", so no main screen is left and the
        // stack is empty. A failed popup is unloaded again and the screen below stays.
        if (c.replacesMain) {
            EXPECT_EQ(Manager::MainController(), nullptr);
            EXPECT_TRUE(StackNames().empty());
        } else {
            EXPECT_EQ(rt.Scenes().GetSceneByName("Plain"), nullptr) << "closed again";
            EXPECT_EQ(Manager::InterSceneDatas().count("Plain"), 0u);
            EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
            EXPECT_EQ(Manager::MainController(), home);
        }
    }
    // A real screen opens normally afterwards.
    EXPECT_NE(OpenMain("Home"), nullptr);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
}

TEST_F(ScreenStack, TheShieldTurnsOnOnlyFromOffAndOffOnlyFromOn) {
    using S = ManagerObject::State;
    struct Case {
        S from;
        bool on; ///< ShieldOn, else ShieldOff
        S to;
        bool blocked; ///< input-blocking image shown afterwards
    };
    // The blocker is forced off before each call, so `blocked` shows what the call itself did.
    // ShieldOn from SHIELD_ON expects false for that reason: the state already matches, the call
    // does nothing and the blocker stays off.
    const Case cases[] = {
        {S::SHIELD_OFF, true, S::SHIELD_ON, true},
        {S::SHIELD_ON, false, S::SHIELD_OFF, false},
        {S::SHIELD_ON, true, S::SHIELD_ON, false},
        {S::SHIELD_OFF, false, S::SHIELD_OFF, false},
        {S::SHIELD_FADE_IN, true, S::SHIELD_FADE_IN, false},
        {S::SHIELD_FADE_OUT, false, S::SHIELD_FADE_OUT, false},
        {S::SCENE_LOADING, true, S::SCENE_LOADING, false},
        {S::SCENE_LOADING, false, S::SCENE_LOADING, false},
    };
    ManagerObject& m = ManagerObj();
    for (const Case& c : cases) {
        // Labels a failure with one number: the state's numeric value times ten, plus 1 for
        // ShieldOn. A state of value 2 gives 21 for ShieldOn and 20 for ShieldOff.
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + (c.on ? 1 : 0));
        // Written directly, because the fade and loading states are normally reached only in the
        // course of a real change.
        m.m_State = c.from;
        m.SetBlockerShown(false);
        if (c.on)
            m.ShieldOn();
        else
            m.ShieldOff();
        EXPECT_EQ(m.m_State, c.to);
        EXPECT_EQ(m.m_ShieldActive, c.blocked);
        EXPECT_EQ(m.m_Shield->Owner().ActiveSelf(), c.blocked);
    }
    // The last case leaves the manager in SCENE_LOADING, a state neither call can leave, so the
    // idle state is restored by hand.
    m.m_State = S::SHIELD_OFF;
    m.SetBlockerShown(false);
}
