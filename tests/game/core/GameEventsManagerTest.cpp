/*
 * Exercises the event bus: callbacks are registered per event, run when that event is raised, and
 * removed by passing an equal callback. Most tests share a fixture whose listeners append their
 * names to one log, so the log's content shows both who ran and in what order. Global events carry
 * no payload, while gameplay events hand each listener a std::any that may be empty. The last test
 * uses the shared instance instead of the fixture's bus and therefore creates a runtime.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/GameEventsManager.h"

using namespace game;

namespace {

// A listener with member operations, so callbacks can be rebuilt to unregister.
struct Listener {
    // Borrowed pointer to the fixture's log. The operations dereference it without a check, so it
    // must be set before a callback of this listener runs.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnSetting() { log->push_back(name); }
    // A payload must hold exactly std::string, because any_cast throws std::bad_any_cast for
    // another type. For listener a, the payload "go" logs "a:go" and an empty one logs "a".
    void OnPlay(const std::any& data) {
        log->push_back(name + (data.has_value() ? ":" + std::any_cast<std::string>(data) : ""));
    }
    // Has the same signature as OnSetting, so a callback to it differs from SettingOf only in the
    // member pointer.
    void Other() { log->push_back(name + "-other"); }
};

class EventBusTest : public ::testing::Test {
protected:
    GameEventsManager bus; // a fresh bus per test; the shared one is Instance()
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    // Builds a new callback object on each call. Removing with SettingOf therefore works only
    // because callbacks compare by target and operation, not by object identity.
    GameEventsManager::GlobalCallback SettingOf(Listener& l) { return {&l, &Listener::OnSetting}; }
    GameEventsManager::GamePlayCallback PlayOf(Listener& l) { return {&l, &Listener::OnPlay}; }
};

} // namespace

TEST_F(EventBusTest, RaisingAnEventNobodyRegisteredForDoesNothingAndReportsNothing) {
    // Starts capturing before the raises, so a log line written by either of them would show up in
    // the check below.
    engine::LogCapture capture;
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelWin);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(bus.HasEntry(GamePlayEvents::OnLevelWin)) << "raising creates no entry";
}

TEST_F(EventBusTest, ListenersRunInRegistrationOrderWithThePayload) {
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted, PlayOf(b));
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted, PlayOf(a));
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelLose, PlayOf(a));
    bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted, std::string("go"));
    bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    // The first raise gives "b:go" and "a:go"; the second has an empty payload, so the bare names
    // follow. The OnLevelLose registration leaves no trace because that event is not raised.
    EXPECT_EQ(log, (std::vector<std::string>{"b:go", "a:go", "b", "a"}));
}

TEST_F(EventBusTest, AllListenersGoneMeansNothingRunsButTheEntryStays) {
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_TRUE(log.empty());
    // An event whose listeners have all left keeps an entry with count 0, which differs from an
    // event that was never registered and has no entry.
    EXPECT_TRUE(bus.HasEntry(GlobalEvents::OnSettingChanged));
    EXPECT_EQ(bus.ListenerCount(GlobalEvents::OnSettingChanged), 0u);
}

TEST_F(EventBusTest, UnregisteringWhatWasNeverRegisteredDoesNothing) {
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    EXPECT_FALSE(bus.HasEntry(GlobalEvents::OnSettingChanged)) << "no entry is created by a removal";
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    // Two near misses: the right operation on another target, then the right target with another
    // operation. Neither may remove the registered callback.
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, {&a, &Listener::Other});
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a"})) << "other target or other operation is not equal";
}

TEST_F(EventBusTest, ACallbackRegisteredTwiceRunsTwiceAndNeedsTwoRemovals) {
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(log.size(), 2u);
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    // One registration is left after the first removal, so this raise adds a single line: 2 + 1 =
    // 3. After the second removal the size stays at 3.
    EXPECT_EQ(log.size(), 3u);
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventBusTest, AFreshlyBuiltEqualCallbackRemovesTheRegisteredOne) {
    // Registered with one callback object, removed with a separately built one.
    GameEventsManager::GamePlayCallback registered(&a, &Listener::OnPlay);
    bus.RegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, registered);
    GameEventsManager::GamePlayCallback fresh(&a, &Listener::OnPlay);
    bus.UnRegisterGamePlayEvent(GamePlayEvents::OnReachEndLevel, fresh);
    bus.TriggerGamePlayEvent(GamePlayEvents::OnReachEndLevel);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBusTest, RemovalTakesTheLastEqualCallback) {
    // [a, b, a] minus a is [a, b]; removing the first a would leave [b, a].
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(a));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, ChangesDuringARaiseOnlyAffectLaterRaises) {
    // `a` removes `b` and adds `late` while the event is being raised.
    Listener late{&log, "late"};
    bool changed = false;
    GameEventsManager::GlobalCallback changer([&] {
        log.push_back("changer");
        // The flag limits the change to the first raise. Without it, each further raise would
        // register late once more.
        if (changed)
            return;
        changed = true;
        bus.UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
        bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(late));
    });
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, changer);
    bus.RegisterGlobalEvent(GlobalEvents::OnSettingChanged, SettingOf(b));
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    // The raise works through the listeners present when it began, [changer, b], so b still runs
    // although it was just removed, and late has to wait for the next raise.
    EXPECT_EQ(log, (std::vector<std::string>{"changer", "b"}));
    log.clear();
    bus.TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"changer", "late"}));
}

TEST_F(EventBusTest, AThrowingListenerStopsTheRestAndReachesTheRaiser) {
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, PlayOf(a));
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelWin,
                              GameEventsManager::GamePlayCallback(
                                  [](const std::any&) { throw std::runtime_error("listener failed"); }));
    bus.RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, PlayOf(b));
    // The bus lets the exception through to the caller. Listener a ran before the throw, and b,
    // registered after the throwing callback, is skipped.
    EXPECT_THROW(bus.TriggerGamePlayEvent(GamePlayEvents::OnLevelWin), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(EventBus, EnumerationValuesAndTheSharedInstance) {
    engine::Runtime rt;
    // These checks fix the numeric values, so inserting or reordering an enumerator fails here.
    EXPECT_EQ(static_cast<int32_t>(GlobalEvents::OnSettingChanged), 0);
    EXPECT_EQ(static_cast<int32_t>(GamePlayEvents::OnLevelStarted), 0);
    EXPECT_EQ(static_cast<int32_t>(GamePlayEvents::OnReachEndLevel), 1);
    EXPECT_EQ(static_cast<int32_t>(GamePlayEvents::OnLevelWin), 2);
    EXPECT_EQ(static_cast<int32_t>(GamePlayEvents::OnLevelLose), 3);
    EXPECT_EQ(&GameEventsManager::Instance(), &GameEventsManager::Instance());
}
