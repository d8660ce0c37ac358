/*
 * Checks the order in which component hooks run, from creation through ticking to destruction, and
 * how deactivation and destruction cut them short. Recorder appends its tag and the hook name to a
 * vector owned by the test; the test runs frames of chosen length and then reads the vector by
 * position or by count. The frame length decides whether a physics step, and so FixedUpdate, takes
 * part.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// log is used without a null check, so it must be set before the first hook runs. The tests do
// this by adding the component to an inactive object, or between SuspendAwake and ResumeAwake.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Note(const char* what) { log->push_back(tag + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Idle : Component {};

struct Destroyer : Component {
    Ref<GameObject> victim;
    // Asks in every Update. Once the victim is gone the handle reads absent, and the call has no
    // object left to destroy.
    void Update() override { GetWorld().Destroy(victim.Get()); }
};

int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (auto& e : log)
        n += e == entry ? 1 : 0;
    return n;
}

} // namespace

TEST(Lifecycle, CreatedBeforeFirstActiveBeforeUpdate) {
    std::vector<std::string> log; // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    auto* go2 = rt.GetWorld().CreateGameObject("b");
    go2->SetActive(false);
    auto* r2 = go2->AddComponent<Recorder>();
    r2->log = &log;
    r2->tag = "b";
    EXPECT_TRUE(log.empty()) << "an inactive object's component is not created yet";
    go2->SetActive(true);
    // As long as one 0.02 s physics step, so FixedUpdate runs once, after Start and before Update.
    rt.Frame(0.02f);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "b:Awake");
    EXPECT_EQ(log[1], "b:OnEnable");
    EXPECT_EQ(log[2], "b:Start");
    EXPECT_EQ(log[3], "b:FixedUpdate");
    EXPECT_EQ(log[4], "b:Update");
    EXPECT_EQ(log[5], "b:LateUpdate");
}

TEST(Lifecycle, DestroyedMidFrameGetsNoFurtherCallsAndHandlesReadAbsent) {
    std::vector<std::string> log; // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    auto* killerObj = rt.GetWorld().CreateGameObject("killer");
    auto* d = killerObj->AddComponent<Destroyer>();
    auto* victim = rt.GetWorld().CreateGameObject("victim");
    victim->SetActive(false);
    auto* rec = victim->AddComponent<Recorder>();
    rec->log = &log;
    rec->tag = "v";
    victim->SetActive(true);
    Ref<GameObject> handle(victim);
    d->victim = victim;
    // Drops the entries from activation, so the counts below cover only what the frames do.
    log.clear();
    rt.Frame(1.0f / 60.0f); // no physics step at this dt with a 0.02 s step
    // The killer ticks before the victim, so the victim's Update never runs either.
    EXPECT_EQ(Count(log, "v:Update"), 0);
    EXPECT_FALSE(handle) << "a destroyed object reads as absent at once";
    EXPECT_EQ(Count(log, "v:LateUpdate"), 0);
    EXPECT_EQ(Count(log, "v:OnDisable"), 1);
    EXPECT_EQ(Count(log, "v:OnDestroy"), 1);
    EXPECT_EQ(rt.GetWorld().Find("victim"), nullptr);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(Count(log, "v:OnDestroy"), 1);
}

TEST(Lifecycle, DestroyingParentDestroysChildrenOnce) {
    std::vector<std::string> log; // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    auto& w = rt.GetWorld();
    // Both objects are active from the start, so their hooks are held back until log and tag are
    // set.
    w.SuspendAwake();
    auto* parent = w.CreateGameObject("p");
    auto* child = w.CreateGameObject("c");
    child->GetTransform().SetParent(&parent->GetTransform());
    for (auto* o : {parent, child}) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->tag = o->Name();
    }
    w.ResumeAwake();
    // The child is destroyed on its own and then its parent is, which must not produce a second
    // OnDestroy for the child.
    w.Destroy(child);
    w.Destroy(parent);
    rt.Frame(0.001f);
    EXPECT_EQ(Count(log, "p:OnDestroy"), 1);
    EXPECT_EQ(Count(log, "c:OnDestroy"), 1);
    EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST(Lifecycle, IdleComponentsLeaveTickLists) {
    Runtime rt;
    auto* go = rt.GetWorld().CreateGameObject("idle");
    for (int i = 0; i < 100; ++i)
        go->AddComponent<Idle>();
    EXPECT_EQ(rt.GetWorld().TickCount(0), 100u);
    // Idle overrides no hook, so all three lists should shed it. Frames of 0.05 s are long enough
    // for physics steps of 0.02 s to run as well.
    rt.RunFrames(2, 0.05f);
    EXPECT_EQ(rt.GetWorld().TickCount(0), 0u);
    EXPECT_EQ(rt.GetWorld().TickCount(1), 0u);
    EXPECT_EQ(rt.GetWorld().TickCount(2), 0u);
}

TEST(Lifecycle, DeactivationStopsTicksAndReactivationResumesWithoutSecondStart) {
    std::vector<std::string> log; // outlives the runtime, whose teardown still reports hooks
    Runtime rt;
    auto* go = rt.GetWorld().CreateGameObject("x");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    r->tag = "x";
    go->SetActive(true);
    rt.Frame(0.001f);
    go->SetActive(false);
    // Cleared after the deactivation, so OnDisable is not among the entries and the next frame
    // must leave the log empty.
    log.clear();
    rt.Frame(0.001f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    rt.Frame(0.001f);
    EXPECT_EQ(Count(log, "x:OnEnable"), 1);
    EXPECT_EQ(Count(log, "x:Start"), 0);
    EXPECT_EQ(Count(log, "x:Update"), 1);
}
