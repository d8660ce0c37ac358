/*
 * Checks how a bound operation is compared, called and dropped, and that a shared list of them
 * survives use from many threads. Equality comes first because the list depends on it: removal
 * finds an entry by comparing it with the callback it is given. The last test therefore builds
 * callbacks that are all unequal, adds them from several threads at once, and removes them the
 * same way.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Runtime.h"
#include "game/core/CallbackList.h"

using namespace game;

namespace {

// Hit and Other share a signature, so only the method itself can tell them apart, while Peek
// covers the const form of a member pointer.
struct Target {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
    void Peek() const {}
};
struct OtherBase {
    int padding = 0;
    virtual ~OtherBase() = default;
};
// The listening method is declared by a base, and the base is not the first one, so a pointer
// to the object and a pointer to its Target part differ.
struct DerivedTarget : OtherBase, Target {};
void FreeA() {}
void FreeB() {}

} // namespace

TEST(Callback, EqualityFollowsOperationAndTarget) {
    Target t1, t2;
    DerivedTarget derived;
    Callback<> lambda([] {});
    Callback<> lambdaCopy = lambda;
    struct Case {
        const char* what;
        Callback<> left, right;
        bool equal;
    };
    // Rows that are "built apart" make both sides separately, so equality cannot come from sharing
    // one object. A lambda has nothing to compare by value: its copy is equal, a second identical
    // one is not.
    const Case cases[] = {
        {"same member, same target, built apart", {&t1, &Target::Hit}, {&t1, &Target::Hit}, true},
        {"same member, other target", {&t1, &Target::Hit}, {&t2, &Target::Hit}, false},
        {"other member, same target", {&t1, &Target::Hit}, {&t1, &Target::Other}, false},
        {"const member, same target", {&t1, &Target::Peek}, {&t1, &Target::Peek}, true},
        {"const and non-const members", {&t1, &Target::Peek}, {&t1, &Target::Hit}, false},
        {"same free function", {&FreeA}, {&FreeA}, true},
        {"other free function", {&FreeA}, {&FreeB}, false},
        {"a lambda and its copy", lambda, lambdaCopy, true},
        {"two identical lambdas built apart", Callback<>([] {}), Callback<>([] {}), false},
        {"two empty callbacks", {}, {}, true},
        {"base method through derived and base pointers",
         {&derived, &Target::Hit},
         {static_cast<Target*>(&derived), &Target::Hit},
         true},
        {"empty and bound", {}, {&t1, &Target::Hit}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        // Both directions are tried because an empty or differently typed left side could take
        // another path than the right.
        EXPECT_EQ(c.right == c.left, c.equal) << c.what << " (reversed)";
    }
}

TEST(Callback, CallsTheBoundOperation) {
    Target t;
    Callback<> cb(&t, &Target::Hit);
    cb();
    cb();
    EXPECT_EQ(t.hits, 2);
    DerivedTarget derived;
    Callback<>(&derived, &Target::Hit)();
    EXPECT_EQ(derived.hits, 1);
    Callback<> empty;
    EXPECT_FALSE(empty);
    empty(); // does nothing
}

namespace {
struct Listening : engine::Component {
    // The counter lives in the test, outside the component, so it can still be read after the
    // component is deleted.
    int* calls = nullptr;
    void OnEvent() { ++*calls; }
};
} // namespace

TEST(Callback, AComponentTargetIsSkippedOnceDeleted) {
    engine::Runtime rt;
    int calls = 0;
    auto* listener = rt.GetWorld().CreateGameObject("listener")->AddComponent<Listening>();
    listener->calls = &calls;
    Callback<> cb(listener, &Listening::OnEvent);
    cb();
    rt.GetWorld().Destroy(&listener->Owner());
    cb(); // destruction requested: still there until the end of the frame
    EXPECT_EQ(calls, 2);
    rt.Frame(0.016f);
    cb(); // deleted: skipped
    EXPECT_EQ(calls, 2);
}

TEST(CallbackList, ConcurrentAddsAndRemovalsLoseNoUpdate) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 300;
    CallbackList<> list;
    // All callbacks are made before any thread starts, and each thread walks only its own row, so
    // the list is the only thing the threads share.
    std::vector<std::vector<Callback<>>> made(THREADS);
    for (auto& v : made)
        for (int i = 0; i < PER_THREAD; ++i)
            v.emplace_back([] {});
    auto run = [&](bool add) {
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                for (auto& cb : made[static_cast<size_t>(t)]) {
                    if (add)
                        list.Add(cb);
                    else
                        EXPECT_TRUE(list.RemoveLast(cb));
                }
            });
        for (auto& th : threads)
            th.join();
    };
    run(true);
    // 8 threads x 300 callbacks = 2400 entries; one lost update would leave fewer.
    EXPECT_EQ(list.Count(), static_cast<size_t>(THREADS * PER_THREAD));
    for (auto& v : made)
        EXPECT_EQ(list.CountOf(v.front()), 1u);
    run(false);
    EXPECT_EQ(list.Count(), 0u);
}
