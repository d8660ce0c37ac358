/*
 * Exercises the object pool: copies built from registered templates are spawned, put back to rest
 * and handed out again, and the tests check what is reset, what survives and which counts change.
 * Most tests share two templates, Crowd/Stickman, whose Body writes its hooks to the shared log,
 * and Crowd/Arrow, whose Body stays silent. Reuse shows as the same pointer coming back from a
 * later Spawn or as an unchanged object count. Delays are measured by running frames, so time
 * scale and frame counts matter.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/IPoolable.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Records its hooks, including the pool's, in one shared log.
struct Body : Component, IPoolable {
    // Stays null for arrows and for parts that a test adds by hand, so Note checks it. In the
    // stickman template it is set only after AddComponent returns, yet the first test expects
    // Awake in the log, so hooks must be held back until the template function is done.
    std::vector<std::string>* log = nullptr;
    int awakeCount = 0;
    void Note(const char* what) {
        if (log != nullptr)
            log->push_back(what);
    }
    void Awake() override {
        ++awakeCount;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSpawned() override { Note("OnSpawned"); }
    void OnDespawned() override { Note("OnDespawned"); }
};

// Counts its Starts.
struct Starter : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // Each test gets its own fixture and runtime, so it starts with an empty pool. The stickman
    // function captures this and reads log and templateRotation whenever a copy is built, not at
    // registration.
    void SetUp() override {
        // The template's own pose: turned a quarter around y, scaled 2.
        rt.GetResources().RegisterTemplate("Crowd/Stickman", [this](Runtime& r) {
            GameObject* go = r.GetWorld().CreateGameObject("Stickman");
            go->GetTransform().SetLocalRotation(templateRotation);
            go->GetTransform().SetLocalScale(glm::vec3(2.0f));
            go->AddComponent<Body>()->log = &log;
            return go;
        });
        rt.GetResources().RegisterTemplate("Crowd/Arrow", [](Runtime& r) {
            GameObject* go = r.GetWorld().CreateGameObject("Arrow");
            go->AddComponent<Body>();
            return go;
        });
    }
    ObjectPool& Pool() { return rt.Pool(); }

    std::vector<std::string> log; // outlives the runtime, whose teardown still reports hooks
    glm::quat templateRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Runtime rt;
    // The glm constructor takes w first, so this is no rotation at all.
    const glm::quat identity{1, 0, 0, 0};
};

} // namespace

TEST_F(ObjectPoolTest, ADespawnedCopyIsReusedReactivatedAtTheNewPose) {
    GameObject* parent = rt.GetWorld().CreateGameObject("Group");
    GameObject* first = Pool().Spawn("Crowd/Stickman", {1, 0, 0}, identity, &parent->GetTransform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &parent->GetTransform());
    first->GetTransform().SetLocalScale(glm::vec3(0.1f)); // e.g. mid scale tween when it died
    Pool().Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "a resting copy is a root";
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 0u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Stickman"), 1u);

    glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    GameObject* again = Pool().Spawn("Crowd/Stickman", {5, 6, 7}, turned);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::length(again->GetTransform().Position() - glm::vec3(5, 6, 7)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1 and
    // its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(again->GetTransform().Rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_NEAR(again->GetTransform().LocalScale().x, 2.0f, 1e-6f) << "the template's scale comes back";
    EXPECT_EQ(again->GetComponent<Body>()->awakeCount, 1);
    // Putting a copy back calls OnDespawned before OnDisable; taking it out again calls OnEnable
    // and then OnSpawned, with no second Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "OnSpawned", "OnDespawned", "OnDisable",
                                             "OnEnable", "OnSpawned"}));
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 1u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Stickman"), 0u);
}

TEST_F(ObjectPoolTest, SpawningWithoutARotationUsesTheTemplates) {
    GameObject* go = Pool().Spawn("Crowd/Stickman", {0, 0, 3});
    EXPECT_NEAR(std::abs(glm::dot(go->GetTransform().Rotation(), templateRotation)), 1.0f, 1e-5f);
    Pool().Despawn(go);
    go = Pool().Spawn("Crowd/Stickman", {0, 0, 4});
    EXPECT_NEAR(std::abs(glm::dot(go->GetTransform().Rotation(), templateRotation)), 1.0f, 1e-5f);
    // Spawns by example: an existing copy stands for its template. No copy is at rest here, so a
    // new one is built and the active count reaches 2.
    GameObject* sibling = Pool().Spawn(go, {0, 0, 0}, identity);
    EXPECT_EQ(Pool().TemplateOf(sibling), "Crowd/Stickman");
    EXPECT_NE(sibling, go);
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 2u);
}

TEST_F(ObjectPoolTest, ADelayedDespawnHappensAfterThatMuchGameTime) {
    GameObject* arrow = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    rt.GetTime().SetTimeScale(0.5f); // 1.5 s of game time = 3 s of frames
    Pool().Despawn(arrow, 1.5f);
    rt.RunFrames(170); // 2.83 s real, 1.42 s game
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(Pool().IsSpawned(arrow));
    // Ten more frames make 180, which is 3 s real and 1.5 s game, so the copy must be back by the
    // frame that reaches the deadline.
    rt.RunFrames(10);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 1u);
}

TEST_F(ObjectPoolTest, AStaleDelayedDespawnIsIgnored) {
    GameObject* arrow = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    Pool().Despawn(arrow, 1.0f); // the arrow's own time-out...
    rt.RunFrames(10);
    Pool().Despawn(arrow); // ...but it hit something first
    GameObject* reused = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    ASSERT_EQ(reused, arrow);
    // With the earlier 10 this makes 70 frames, about 1.17 s, past the 1 s deadline of the first
    // request. The object is the same one, so the pool has to tell its spawns apart and not just
    // compare pointers.
    rt.RunFrames(60);
    EXPECT_TRUE(reused->ActiveSelf()) << "the old time-out must not despawn the new flight";
    Pool().Despawn(reused, 0.5f);
    rt.RunFrames(40);
    EXPECT_FALSE(reused->ActiveSelf()) << "its own new time-out still works";
}

TEST_F(ObjectPoolTest, PreloadAddsOneRestingCopyEachTime) {
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Pool().Preload("Crowd/Stickman"), nullptr);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Stickman"), 3u);
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 0u);
    // Taken after preloading: three spawns must leave the count as it is, and only the fourth,
    // with no resting copy left, adds one.
    size_t objects = rt.GetWorld().ObjectCount();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Awake"), 3) << "preloading pays for Awake up front";
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnSpawned"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnDespawned"), 0);
    for (int i = 0; i < 3; ++i)
        Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    EXPECT_EQ(rt.GetWorld().ObjectCount(), objects) << "spawns took the preloaded copies";
    Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    EXPECT_EQ(rt.GetWorld().ObjectCount(), objects + 1);
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 4u);
}

TEST_F(ObjectPoolTest, DespawnAllPutsEveryCopyBack) {
    for (int i = 0; i < 3; ++i)
        Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    for (int i = 0; i < 2; ++i)
        Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    Pool().DespawnAll("Crowd/Arrow");
    EXPECT_EQ(Pool().ActiveCount("Crowd/Arrow"), 0u);
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 3u);
    Pool().DespawnAll();
    EXPECT_EQ(Pool().ActiveCount("Crowd/Stickman"), 0u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Stickman"), 3u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 2u);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreDroppedSpawnedOrResting) {
    GameObject* spawned = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    GameObject* resting = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    // This request is still pending when the copy is put back and then destroyed at rest. The
    // other copy is destroyed while spawned, also with a request pending.
    Pool().Despawn(resting, 0.5f);
    Pool().Despawn(resting);
    Pool().Despawn(spawned, 0.2f);
    rt.GetWorld().Destroy(spawned);
    rt.GetWorld().Destroy(resting);
    EXPECT_EQ(Pool().ActiveCount("Crowd/Arrow"), 0u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 0u);
    EXPECT_FALSE(Pool().IsPooled(spawned));
    // One second, past both the 0.2 s and the 0.5 s delay. The spawn after it must build a new
    // copy and not hand out a destroyed one.
    rt.RunFrames(60); // the delayed requests find nothing
    GameObject* fresh = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_EQ(Pool().ActiveCount("Crowd/Arrow"), 1u);
}

TEST_F(ObjectPoolTest, RestingCopiesDieWithTheirSceneUnlessThePoolKeepsThem) {
    rt.Scenes().RegisterScene("Level", [](Runtime& r, Scene&) {
        r.Pool().Spawn("Crowd/Arrow", {0, 0, 0});
        r.Pool().Spawn("Crowd/Stickman", {0, 0, 0});
    });
    // Set before the first load, so stickmen rest in the persistent scene, while arrows rest in
    // the level and go with it.
    rt.Pool().SetPersistent("Crowd/Stickman", true);
    rt.Scenes().LoadScene("Level");
    rt.Frame(0.016f);
    // Lifelong handles: they follow the copies through despawn and respawn.
    LifelongRef<GameObject> arrow = rt.GetWorld().Find("Arrow");
    LifelongRef<GameObject> body = rt.GetWorld().Find("Stickman");
    ASSERT_TRUE(arrow && body);
    EXPECT_EQ(arrow->GetScene()->Name(), "Level");
    Pool().DespawnAll();
    EXPECT_TRUE(body->GetScene()->IsPersistent());

    rt.Scenes().LoadScene("Level"); // a fresh copy of the level
    // The old level takes its resting arrow with it, so the new level has to build one, which
    // leaves one active and none at rest. The stickman comes from the pool instead.
    rt.Frame(0.016f);
    EXPECT_FALSE(arrow) << "the arrow belonged to the unloaded level";
    EXPECT_TRUE(body) << "the persistent pool kept its copy";
    EXPECT_EQ(rt.GetWorld().Find("Stickman"), body.Get()) << "and the new level reused it";
    EXPECT_EQ(Pool().ActiveCount("Crowd/Arrow"), 1u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 0u);
}

TEST_F(ObjectPoolTest, MistakesLogAndChangeNothing) {
    LogCapture capture;
    EXPECT_EQ(Pool().Spawn("Crowd/Nope", {0, 0, 0}, identity), nullptr);
    EXPECT_EQ(Pool().Preload("Crowd/Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("'Crowd/Nope' is not registered"));
    GameObject* plain = rt.GetWorld().CreateGameObject("plain");
    // Both forms are tried, at once and delayed, and neither may switch off an object the pool did
    // not spawn.
    Pool().Despawn(plain);
    Pool().Despawn(plain, 1.0f);
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_TRUE(capture.Contains("'plain' was not spawned by the pool"));
    GameObject* arrow = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    // Drops the messages from the mistakes above, so the error count covers only the two Despawn
    // calls that follow.
    capture.Clear();
    Pool().Despawn(arrow);
    Pool().Despawn(arrow); // already at rest: nothing happens, nothing logged
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 1u);
}

TEST_F(ObjectPoolTest, ManyCopiesCycleWithoutGrowing) {
    std::vector<GameObject*> bodies;
    // Each round has 200 copies out at once, so the first builds 200 and the other four reuse
    // them: 1000 spawns, 200 objects.
    for (int round = 0; round < 5; ++round) {
        bodies.clear();
        for (int i = 0; i < 200; ++i)
            bodies.push_back(Pool().Spawn("Crowd/Arrow", {0, 0, float(i)}, identity));
        for (GameObject* b : bodies)
            Pool().Despawn(b);
    }
    EXPECT_EQ(Pool().InactiveCount("Crowd/Arrow"), 200u);
    EXPECT_EQ(rt.GetWorld().ObjectCount(), 200u);
}

TEST_F(ObjectPoolTest, HandlesOfOneSpawnReadNullOnceTheCopyGoesBack) {
    GameObject* body = Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    GameObject* hat = rt.GetWorld().CreateGameObject("Hat");
    hat->GetTransform().SetParent(&body->GetTransform(), false);
    auto* hatPart = hat->AddComponent<Body>();
    GameObject* bystander = rt.GetWorld().CreateGameObject("Bystander");

    // A Ref belongs to one spawn and reads null once the copy is put back; a LifelongRef follows
    // the object until it is destroyed. Both kinds are made here for the copy and for a child
    // attached after spawning.
    Ref<GameObject> object(body);
    Ref<Body> component(body->GetComponent<Body>());
    Ref<Component> asBase(component);
    Ref<GameObject> child(hat);
    Ref<Body> childComponent(hatPart);
    Ref<GameObject> other(bystander);
    LifelongRef<GameObject> lifelong(body);
    LifelongRef<Body> lifelongChildComponent(hatPart);
    ASSERT_TRUE(object && component && asBase && child && childComponent);

    Pool().Despawn(body);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(child) << "a child goes back with the copy";
    EXPECT_FALSE(childComponent);
    EXPECT_TRUE(other) << "objects outside the copy are untouched";
    EXPECT_EQ(lifelong.Get(), body);
    EXPECT_EQ(lifelongChildComponent.Get(), hatPart);

    ASSERT_EQ(Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity), body);
    EXPECT_FALSE(object) << "a handle of the earlier spawn never reaches the next";
    EXPECT_FALSE(component);
    EXPECT_FALSE(childComponent);
    // New handles to the same object and child work, so it is the handle that remembers its spawn.
    // That is why fresh matches the lifelong handle, while object, made from the same pointer,
    // does not match fresh.
    Ref<GameObject> fresh(body);
    Ref<Body> freshChildComponent(hatPart);
    EXPECT_EQ(fresh.Get(), body);
    EXPECT_EQ(freshChildComponent.Get(), hatPart);
    EXPECT_TRUE(fresh == lifelong.Get());
    EXPECT_FALSE(object == fresh);
}

TEST_F(ObjectPoolTest, ATweenOfAnEarlierSpawnNeverFinishesOnTheNext) {
    GameObject* body = Pool().Spawn("Crowd/Stickman", {0, 0, 0}, identity);
    int completions = 0;
    Tweens::DOMove(body->GetTransform(), {0, 0, 10}, 0.5f).OnComplete([&] { ++completions; });
    // Six frames are 0.1 s, so the 0.5 s tween is cut off part way. The full second run after the
    // respawn would be ample for it to finish if it were still alive.
    rt.RunFrames(6);
    Pool().Despawn(body);
    ASSERT_EQ(Pool().Spawn("Crowd/Stickman", {5, 0, 0}, identity), body);
    rt.RunSeconds(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(5, 0, 0)) << "the new spawn stays where it was put";

    Tweens::DOMove(body->GetTransform(), {5, 0, 10}, 0.5f).OnComplete([&] { ++completions; });
    rt.RunSeconds(1.0);
    EXPECT_EQ(completions, 1) << "a tween of the current spawn runs as usual";
}

TEST_F(ObjectPoolTest, ACopyPutBackBeforeItsStartStartsWhenSpawnedAgain) {
    rt.GetResources().RegisterTemplate("Crowd/Starter", [](Runtime& r) {
        GameObject* go = r.GetWorld().CreateGameObject("Starter");
        go->AddComponent<Starter>();
        return go;
    });
    GameObject* copy = Pool().Spawn("Crowd/Starter", {0, 0, 0}, identity);
    Pool().Despawn(copy); // the same frame, before the pending Start ran
    // The frame in which the pending Start would have run finds the copy at rest, so the count
    // stays 0. Start is postponed, not lost: the frame after the next spawn runs it once.
    rt.Frame(0.016f);
    EXPECT_EQ(copy->GetComponent<Starter>()->starts, 0);
    ASSERT_EQ(Pool().Spawn("Crowd/Starter", {0, 0, 0}, identity), copy);
    rt.Frame(0.016f);
    EXPECT_EQ(copy->GetComponent<Starter>()->starts, 1);
}

TEST_F(ObjectPoolTest, ADelayedDestroyStandsAcrossSpawns) {
    GameObject* arrow = Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity);
    LifelongRef<GameObject> handle(arrow);
    // Unlike a delayed Despawn, a delayed Destroy is not dropped when the copy is put back and
    // reused. One second runs past its 0.5 s delay, and the copy is destroyed although it is in
    // use again.
    rt.GetWorld().Destroy(arrow, 0.5f);
    Pool().Despawn(arrow);
    ASSERT_EQ(Pool().Spawn("Crowd/Arrow", {0, 0, 0}, identity), arrow);
    rt.RunSeconds(1.0);
    EXPECT_FALSE(handle) << "destruction asked for is not a link of one spawn";
    EXPECT_EQ(Pool().ActiveCount("Crowd/Arrow"), 0u);
}
