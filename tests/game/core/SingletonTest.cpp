/*
 * Covers two kinds of singleton: components that live on a game object in the world, and plain
 * objects built on first read. Both are looked up through the current runtime, so a nested runtime
 * or one on another thread sees its own instances. For the component kind, Instance searches and
 * creates when needed, while Current and HasInstance only report what is there. Destroying the
 * object or unloading its scene makes the instance count as absent.
 */
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Runtime.h"
#include "game/core/CommonFunctions.h"
#include "game/core/MonoSingleton.h"
#include "game/core/Singleton.h"

using namespace game;

namespace {

// Each test uses its own singleton type: the instance handle is static per type.
struct AudioHub : MonoSingleton<AudioHub> {
    int awakeCount = 0;
    // Forwards to the base Awake before counting, so the override adds to the singleton's own
    // start-up step instead of replacing it.
    void Awake() override {
        MonoSingleton<AudioHub>::Awake();
        ++awakeCount;
    }
};
struct SceneService : MonoSingleton<SceneService> {};
struct LateService : MonoSingleton<LateService> {};
struct NamedService : MonoSingleton<NamedService> {
    // Takes the place of the type's own name when the created object is named, giving
    // "Tracker_AutoCreated" instead of "NamedService_AutoCreated".
    static constexpr const char* TYPE_NAME = "Tracker";
};
struct DroppedService : MonoSingleton<DroppedService> {};

struct Settings : Singleton<Settings> {
    // The default 5 marks a freshly built instance; the tests store other values to see whether an
    // instance was kept or rebuilt.
    int volume = 5;
};

template <class T>
struct Box {};

} // namespace

TEST(MonoSingleton, WithNoneInAnySceneItCreatesExactlyOneNamedObject) {
    engine::Runtime rt;
    EXPECT_FALSE(AudioHub::HasInstance());
    AudioHub* first = AudioHub::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "AudioHub_AutoCreated");
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(AudioHub::Instance(), first);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<AudioHub>().size(), 1u);
    // The count of 1 shows that reading Instance twice added a single object to an otherwise empty
    // world.
    EXPECT_EQ(rt.GetWorld().ObjectCount(), 1u);
    EXPECT_TRUE(AudioHub::HasInstance());
}

TEST(MonoSingleton, AnExistingComponentInTheSceneIsFoundNotRecreated) {
    engine::Runtime rt;
    rt.Scenes().RegisterScene("Level", [](engine::Runtime& r, engine::Scene&) {
        r.GetWorld().CreateGameObject("service")->AddComponent<SceneService>();
    });
    rt.Scenes().LoadScene("Level");
    // Runs a frame after the load before the scene's component is looked up; the second load below
    // is followed by one as well.
    rt.Frame(0.016f);
    SceneService* found = SceneService::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Owner().Name(), "service");
    EXPECT_EQ(rt.GetWorld().Find("SceneService_AutoCreated"), nullptr);

    // A scene-bound instance counts as absent once its scene is unloaded.
    rt.Scenes().RegisterScene("Empty", [](engine::Runtime&, engine::Scene&) {});
    rt.Scenes().LoadScene("Empty");
    rt.Frame(0.016f);
    EXPECT_FALSE(SceneService::HasInstance());
    EXPECT_EQ(SceneService::TryGetInstance(), nullptr);
}

TEST(MonoSingleton, ALaterComponentReplacesTheEarlierWithoutDestroyingIt) {
    engine::Runtime rt;
    auto* early = rt.GetWorld().CreateGameObject("early")->AddComponent<LateService>();
    EXPECT_EQ(LateService::Current(), early);
    auto* later = rt.GetWorld().CreateGameObject("later")->AddComponent<LateService>();
    EXPECT_EQ(LateService::Current(), later);
    // Only the handle moves to the later component. The earlier one stays alive in the world and
    // has to be destroyed separately if it is unwanted.
    EXPECT_FALSE(early->IsDestroyed());
}

TEST(MonoSingleton, ADestroyedInstanceReadsAbsentAndIsReplacedOnTheNextRead) {
    engine::Runtime rt;
    DroppedService* first = DroppedService::Instance();
    rt.GetWorld().Destroy(&first->Owner());
    // Absence is reported right after Destroy, before another frame has run, so callers do not
    // receive an object that is about to go.
    EXPECT_FALSE(DroppedService::HasInstance());
    EXPECT_EQ(DroppedService::Current(), nullptr);
    rt.Frame(0.016f);
    DroppedService* second = DroppedService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsDestroyed());
}

TEST(MonoSingleton, NoRunningEngineLogsAndGivesNull) {
    engine::LogCapture capture;
    // No runtime is constructed in this test, so there is no world to search or create in; the
    // caller gets null and a log line naming the type.
    EXPECT_EQ(DroppedService::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains("DroppedService.Instance"));
}

TEST(MonoSingleton, TypeNamesAreReadable) {
    engine::Runtime rt;
    EXPECT_EQ(NamedService::Instance()->Owner().Name(), "Tracker_AutoCreated");
    struct Case {
        std::string got, want;
    };
    // Only the outer type's namespace is dropped, including an anonymous one. A template argument
    // keeps its own, so Box of CommonFunctions still shows "game::" inside the brackets.
    const Case cases[] = {
        {ReadableTypeName(typeid(game::CommonFunctions)), "CommonFunctions"},
        {ReadableTypeName(typeid(AudioHub)), "AudioHub"}, // in an anonymous namespace
        {ReadableTypeName(typeid(int)), "int"},
        {ReadableTypeName(typeid(Box<game::CommonFunctions>)), "Box<game::CommonFunctions>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Singleton, OneInstanceCreatedOnFirstReadAndSettable) {
    engine::Runtime rt;
    Settings& first = Settings::Instance();
    first.volume = 9;
    EXPECT_EQ(&Settings::Instance(), &first);
    EXPECT_EQ(Settings::Instance().volume, 9);
    auto replacement = std::make_unique<Settings>();
    replacement->volume = 1;
    // Ownership passes to the singleton here, and the reference taken earlier is not used again,
    // since it belongs to the replaced object.
    Settings::SetInstance(std::move(replacement));
    EXPECT_EQ(Settings::Instance().volume, 1);
    Settings::SetInstance(nullptr);
    EXPECT_EQ(Settings::Instance().volume, 5) << "a cleared instance is rebuilt on the next read";
}

TEST(Singleton, EachRuntimeHasItsOwnInstanceAndAThreadWithoutOneHasNone) {
    engine::Runtime rt;
    Settings::Instance().volume = 7;
    AudioHub* hub = AudioHub::Instance();
    {
        engine::Runtime nested;
        EXPECT_EQ(Settings::Instance().volume, 5) << "a new runtime starts from a fresh instance";
        EXPECT_FALSE(AudioHub::HasInstance()) << "scene singletons are per runtime too";
    }
    EXPECT_EQ(Settings::Instance().volume, 7);
    EXPECT_EQ(AudioHub::Instance(), hub);
    // The thread builds its own runtime and sees the default 5. Joining at once finishes its write
    // of 1 before the final check reads this thread's value.
    std::thread([] {
        engine::Runtime own;
        EXPECT_EQ(Settings::Instance().volume, 5);
        EXPECT_FALSE(AudioHub::HasInstance());
        Settings::Instance().volume = 1;
    }).join();
    EXPECT_EQ(Settings::Instance().volume, 7) << "another thread's runtime never touched ours";
}
