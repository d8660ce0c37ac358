/*
 * Checks named callback channels that are kept per service type in a registry belonging to the
 * current runtime. Add appends a callback and returns a handle that can later withdraw just that
 * one, Execute runs the channel's callbacks in order, and Remove or RemoveAll drops whole
 * channels. The fixture owns both the runtime and a log to which the Note callbacks write, so the
 * order and number of runs can be read from it.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"

using namespace game;

namespace {

// A second service type, to show that channels are per type and carry values.
struct ScoreService : BaseService<ScoreService> {
    // Starts at 0, which lets the tests tell a default object from one that was passed in or
    // modified.
    int score = 0;
};

// The registry belongs to the runtime: each test's runtime starts with it empty.
class ServicesDispatchTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::vector<std::string> log;
    // The returned callback keeps its own copy of the text but captures the fixture by pointer, so
    // it must not run after the fixture is gone.
    Callback<CallbackService&> Note(std::string what) {
        return [this, what](CallbackService&) { log.push_back(what); };
    }
};

} // namespace

TEST_F(ServicesDispatchTest, RaisingAChannelThatWasNeverAddedDoesNothing) {
    ServicesDispatch::Execute<CallbackService>("X");
    EXPECT_FALSE(ServicesDispatch::HasService<CallbackService>("X")) << "raising creates no channel";
}

TEST_F(ServicesDispatchTest, CallbacksRunInOrderOfAddition) {
    ServicesDispatch::Add<CallbackService>("HorrorTheme", Note("first"));
    ServicesDispatch::Add<CallbackService>("HorrorTheme", Note("second"));
    ServicesDispatch::Execute<CallbackService>("HorrorTheme");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ServicesDispatchTest, DisposingRemovesOnlyItsOwnCallbackAndRemoveDropsAll) {
    CallbackDisposable first = ServicesDispatch::Add<CallbackService>("Finish", Note("first"));
    // The returned handle is discarded here, yet the callback still runs below: letting a handle
    // go out of existence does not withdraw its callback, only Dispose does.
    ServicesDispatch::Add<CallbackService>("Finish", Note("second"));
    first.Dispose();
    first.Dispose(); // disposing twice is harmless
    ServicesDispatch::Execute<CallbackService>("Finish");
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));

    ServicesDispatch::Add<CallbackService>("Finish", Note("third"));
    // Drops the channel with both remaining callbacks, second and third, whether or not somebody
    // holds a handle to them.
    ServicesDispatch::Remove<CallbackService>("Finish");
    EXPECT_FALSE(ServicesDispatch::HasService<CallbackService>("Finish"));
    log.clear();
    ServicesDispatch::Execute<CallbackService>("Finish");
    EXPECT_TRUE(log.empty());
    first.Dispose(); // its channel is gone: still harmless
}

TEST_F(ServicesDispatchTest, OneNameUnderTwoTypesIsTwoChannels) {
    ServicesDispatch::Add<CallbackService>("Shared", Note("plain"));
    // Starts at -1, which is neither the default score 0 nor the 42 passed in, so a callback that
    // did not run would be noticed.
    int seen = -1;
    ServicesDispatch::Add<ScoreService>("Shared",
                                        Callback<ScoreService&>([&](ScoreService& s) { seen = s.score; }));
    ScoreService value;
    value.score = 42;
    ServicesDispatch::Execute<ScoreService>("Shared", value);
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(log.empty()) << "the plain channel was not raised";
    // Removing the ScoreService channel must leave the CallbackService channel of the same name
    // alone, since the key is type plus name.
    ServicesDispatch::Remove<ScoreService>("Shared");
    EXPECT_TRUE(ServicesDispatch::HasService<CallbackService>("Shared"));
    ServicesDispatch::Execute<CallbackService>("Shared");
    EXPECT_EQ(log, (std::vector<std::string>{"plain"}));
}

TEST_F(ServicesDispatchTest, ExecuteWithoutAValuePassesTheServiceItself) {
    ScoreService* received = nullptr;
    ServicesDispatch::Add<ScoreService>("S",
                                        Callback<ScoreService&>([&](ScoreService& s) { received = &s; }));
    ServicesDispatch::Execute<ScoreService>("S");
    ASSERT_NE(received, nullptr);
    // Writes through the pointer kept from the first raise. The next raise without a value hands
    // out the same object, so the second callback reads 7 and not the default 0.
    received->score = 7; // the channel's own object
    int seen = 0;
    ServicesDispatch::Add<ScoreService>("S",
                                        Callback<ScoreService&>([&](ScoreService& s) { seen = s.score; }));
    ServicesDispatch::Execute<ScoreService>("S");
    EXPECT_EQ(seen, 7);
}

TEST_F(ServicesDispatchTest, OverrideLeavesOnlyTheOverridingCallback) {
    ServicesDispatch::Add<CallbackService>("X", Note("a"));
    ServicesDispatch::Add<CallbackService>("X", Note("b"));
    // Replaces a and b instead of joining them, and its handle works like one from Add: disposing
    // it leaves an empty channel behind.
    CallbackDisposable only = ServicesDispatch::Override<CallbackService>("X", Note("override"));
    ServicesDispatch::Execute<CallbackService>("X");
    EXPECT_EQ(log, (std::vector<std::string>{"override"}));
    only.Dispose();
    log.clear();
    ServicesDispatch::Execute<CallbackService>("X");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ServicesDispatch::HasService<CallbackService>("X")) << "disposal leaves the channel";
}

TEST_F(ServicesDispatchTest, ExecuteAndRemoveRaisesOnceThenDropsTheChannel) {
    ServicesDispatch::Add<CallbackService>("Once", Note("ran"));
    ServicesDispatch::ExecuteAndRemove<CallbackService>("Once");
    // The first call already dropped the channel, so this one finds nothing to run and the log
    // keeps a single "ran".
    ServicesDispatch::ExecuteAndRemove<CallbackService>("Once");
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    EXPECT_FALSE(ServicesDispatch::HasService<CallbackService>("Once"));
}

TEST_F(ServicesDispatchTest, AThrowingCallbackStopsTheRestAndReachesTheRaiser) {
    ServicesDispatch::Add<CallbackService>("X", Note("before"));
    ServicesDispatch::Add<CallbackService>(
        "X", Callback<CallbackService&>([](CallbackService&) { throw std::runtime_error("boom"); }));
    ServicesDispatch::Add<CallbackService>("X", Note("after"));
    EXPECT_THROW(ServicesDispatch::Execute<CallbackService>("X"), std::runtime_error);
    // The exception ends the raise between the second and third callback, so "after" is not
    // logged.
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

TEST_F(ServicesDispatchTest, ACallbackMayRemoveItsOwnChannelWhileItRuns) {
    ServicesDispatch::Add<CallbackService>("X", Callback<CallbackService&>([&](CallbackService&) {
                                               log.push_back("remover");
                                               // Drops the channel while its callbacks are being
                                               // run. Iterating the live list here would lose
                                               // "next" or touch freed storage, which is why the
                                               // raise needs its own copy.
                                               ServicesDispatch::Remove<CallbackService>("X");
                                           }));
    ServicesDispatch::Add<CallbackService>("X", Note("next"));
    ServicesDispatch::Execute<CallbackService>("X");
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "next"})) << "the raise finishes its snapshot";
    EXPECT_FALSE(ServicesDispatch::HasService<CallbackService>("X"));
}

TEST_F(ServicesDispatchTest, RemoveAllEmptiesEveryTypeAndName) {
    ServicesDispatch::Add<CallbackService>("A", Note("a"));
    // Uses a second type as well as a second name, so clearing just one type's channels would fail
    // the test.
    ServicesDispatch::Add<ScoreService>("B", Callback<ScoreService&>([](ScoreService&) {}));
    ServicesDispatch::RemoveAll();
    EXPECT_FALSE(ServicesDispatch::HasService<CallbackService>("A"));
    EXPECT_FALSE(ServicesDispatch::HasService<ScoreService>("B"));
}
