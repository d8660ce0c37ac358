/*
 * Checks the life of scenes: registered builders fill them, single and additive loads bring them
 * in, and unloading destroys their objects. Two small scenes, each with one marked object, serve
 * nearly all the tests. Requests are followed by a stepped frame before the results are looked up,
 * because loading and unloading are carried through by the frame loop. The asynchronous tests also
 * follow the returned operation from its request to its completion.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

struct Marker : Component {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

// Each builder sets the field after AddComponent has returned, so a Marker that saw its value in
// Awake proves that waking was held back during the build.
void RegisterTwoScenes(Runtime& rt) {
    rt.Scenes().RegisterScene("A", [](Runtime& r, Scene&) {
        auto* go = r.GetWorld().CreateGameObject("inA");
        go->AddComponent<Marker>()->value = 1;
    });
    rt.Scenes().RegisterScene("B", [](Runtime& r, Scene&) {
        auto* go = r.GetWorld().CreateGameObject("inB");
        go->AddComponent<Marker>()->value = 2;
    });
}

} // namespace

TEST(Scenes, SingleLoadReplacesSceneAndPersistentObjectsSurvive) {
    Runtime rt;
    RegisterTwoScenes(rt);
    ASSERT_TRUE(rt.Scenes().LoadScene("A"));
    rt.Frame(0.016f);
    GameObject* inA = rt.GetWorld().Find("inA");
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->GetScene()->Name(), "A");
    // The raw pointer must not be used once scene A is gone; the Ref can still be tested and then
    // reads as empty.
    Ref<GameObject> handle(inA);
    auto* keeper = rt.GetWorld().CreateGameObject("keeper");
    rt.Scenes().DontDestroyOnLoad(keeper);

    rt.Scenes().LoadScene("B");
    rt.Frame(0.016f);
    EXPECT_FALSE(handle) << "objects of an unloaded scene read as absent";
    EXPECT_EQ(rt.GetWorld().Find("inA"), nullptr);
    EXPECT_NE(rt.GetWorld().Find("inB"), nullptr);
    EXPECT_NE(rt.GetWorld().Find("keeper"), nullptr);
    EXPECT_EQ(rt.Scenes().GetActiveScene()->Name(), "B");
    // The keeper lives on, but whatever holds it is not counted among the loaded scenes.
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
}

TEST(Scenes, BuilderFieldsAreSetBeforeAwake) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Scenes().LoadScene("A");
    rt.Frame(0.016f);
    EXPECT_EQ(rt.GetWorld().Find("inA")->GetComponent<Marker>()->seenInAwake, 1);
}

TEST(Scenes, AdditiveLoadKeepsBothAndUnloadRemovesOne) {
    Runtime rt;
    RegisterTwoScenes(rt);
    std::vector<std::string> loaded;
    rt.Scenes().AddSceneLoaded([&](Scene& s, LoadSceneMode mode) {
        loaded.push_back(s.Name() + (mode == LoadSceneMode::Additive ? "+" : ""));
    });
    rt.Scenes().LoadScene("A");
    rt.Scenes().LoadScene("B", LoadSceneMode::Additive);
    rt.Frame(0.016f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B+"}));
    EXPECT_EQ(rt.Scenes().GetActiveScene()->Name(), "A") << "an additive scene does not become active";
    Scene* b = rt.Scenes().GetSceneByName("B");
    ASSERT_NE(b, nullptr);
    // The unload is only requested here and the operation finishes in the next frame. After that b
    // must not be used, so the scene is looked up again by name.
    auto op = rt.Scenes().UnloadSceneAsync(b->Handle());
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    rt.Frame(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(rt.GetWorld().Find("inB"), nullptr);
    EXPECT_NE(rt.GetWorld().Find("inA"), nullptr);
    EXPECT_EQ(rt.Scenes().GetSceneByName("B"), nullptr);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Scenes().SetBackgroundLoadFrames(3);
    auto op = rt.Scenes().LoadSceneAsync("A");
    ASSERT_NE(op, nullptr);
    // Activation is held back before the first frame is stepped, so the load cannot finish before
    // the gate is in place.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    float last = -1.0f;
    // Ten frames are well beyond the 3 the load is set to take, so what still holds it at the end
    // is the activation gate alone.
    for (int i = 0; i < 10; ++i) {
        rt.Frame(0.016f);
        EXPECT_GE(op->Progress(), last) << "progress never goes back";
        last = op->Progress();
    }
    EXPECT_GE(op->Progress(), 0.9f) << "waiters test progress >= 0.9; it must get there exactly";
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(completed);
    EXPECT_EQ(rt.GetWorld().Find("inA"), nullptr);
    op->SetAllowSceneActivation(true);
    rt.Frame(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(rt.GetWorld().Find("inA"), nullptr);
}

TEST(Scenes, UnregisteredSceneIsAnErrorNotACrash) {
    Runtime rt;
    LogCapture log;
    EXPECT_FALSE(rt.Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(rt.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Nowhere"));
    // A frame after the two refused loads shows that they left nothing behind that breaks the
    // loop.
    rt.Frame(0.016f);
}

TEST(Scenes, ObjectsCreatedDuringBuildGoToTheSceneBeingBuilt) {
    Runtime rt;
    RegisterTwoScenes(rt);
    rt.Scenes().LoadScene("A");
    rt.Frame(0.016f);
    rt.Scenes().LoadScene("B", LoadSceneMode::Additive);
    rt.Frame(0.016f);
    // A is still the active scene while B is built, so finding the object in B shows that the
    // scene under construction takes precedence.
    EXPECT_EQ(rt.GetWorld().Find("inB")->GetScene()->Name(), "B");
    auto* later = rt.GetWorld().CreateGameObject("later");
    EXPECT_EQ(later->GetScene()->Name(), "A") << "outside a build, new objects join the active scene";
}
