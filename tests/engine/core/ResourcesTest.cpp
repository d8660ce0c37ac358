/*
 * Checks how a runtime's resources turn extensionless paths into JSON, typed assets and object
 * templates, and how they fail: with a logged error and an empty result instead of an exception.
 * The fixture builds a real folder tree on disk for the running test and points the runtime at its
 * assets subfolder, leaving a secret file just outside as bait for paths that try to climb out.
 * Template tests use a component that records what it could see in Awake, which shows whether
 * fields and pose were set first. Log captures are opened before the failing calls so that their
 * messages can be counted and searched.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Copies its field and world position at the moment Awake runs. The starting values of -1 differ
// from what the tests set, so a component that has not woken can be told from one that woke too
// early, which would have seen 0.
struct Gate : Component {
    int value = 0;
    int valueSeenInAwake = -1;
    glm::vec3 positionSeenInAwake{-1.0f};
    void Awake() override {
        valueSeenInAwake = value;
        positionSeenInAwake = GetTransform().Position();
    }
};

struct TextAsset {
    std::string text;
};

// Each test gets its own assets folder under the build tree, with a file outside it that no
// resource path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests of this fixture do not share files. It
    // is deleted first because a run that was cut short may have left old files behind, and these
    // would upset the checks for missing resources.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::path(CROWDRUN_TEST_BINARY_DIR) / "resources_test" / name;
        fs::remove_all(root);
        assets = root / "assets";
        fs::create_directories(assets);
        Write(root / "secret.json", R"({"secret": true})");
        rt.GetResources().SetAssetsDirectory(assets);
    }
    // remove_all deletes a symlink itself and does not follow it, so the links that some tests
    // point back at root do not lead it round in circles.
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the caller goes on to load it. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    Resources& Res() { return rt.GetResources(); }

    // The fixture's runtime outlives TearDown, so the folder is already gone when the runtime is
    // destroyed.
    Runtime rt;
    fs::path root, assets;
};

} // namespace

TEST_F(ResourcesTest, ReadsFromTheAssetsFolderOfTheRuntimeOptions) {
    Write(assets / "Config.json", R"({"answer": 42})");
    RuntimeOptions options;
    options.assetsFolder = assets;
    Runtime fresh(options);
    EXPECT_EQ(fresh.GetResources().AssetsDirectory(), assets);
    // The path carries no extension; LoadJson finds Config.json from "Config".
    std::optional<nlohmann::json> json = fresh.GetResources().LoadJson("Config");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["answer"], 42);
    // Without one the engine looks in "assets" under the working directory.
    EXPECT_EQ(RuntimeOptions{}.assetsFolder, fs::path("assets"));
}

TEST_F(ResourcesTest, LoadsJsonByResourcePath) {
    Write(assets / "LevelData2" / "StageData_Lv_3.json", R"({"ending": "Stair", "objects": [1, 2]})");
    EXPECT_TRUE(Res().HasJson("LevelData2/StageData_Lv_3"));
    std::optional<nlohmann::json> json = Res().LoadJson("LevelData2/StageData_Lv_3");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["ending"], "Stair");
    EXPECT_EQ((*json)["objects"].size(), 2u);
    // Always read afresh: an edited file is seen by the next load.
    Write(assets / "LevelData2" / "StageData_Lv_3.json", R"({"ending": "Boss"})");
    EXPECT_EQ((*Res().LoadJson("LevelData2/StageData_Lv_3"))["ending"], "Boss");
}

TEST_F(ResourcesTest, AMissingFileLogsOneErrorNamingThePath) {
    LogCapture capture;
    EXPECT_FALSE(Res().LoadJson("LevelData2/StageData_Lv_99").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("LevelData2/StageData_Lv_99"));
    EXPECT_FALSE(Res().HasJson("LevelData2/StageData_Lv_99"));
}

TEST_F(ResourcesTest, MalformedJsonReportsThePathAndTheParsersReason) {
    // The object is cut off after its comma, so the file is found but cannot be parsed; this
    // separates a parse failure from a missing file.
    Write(assets / "Broken.json", R"({"a": 1,)");
    LogCapture capture;
    EXPECT_FALSE(Res().LoadJson("Broken").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("'Broken' is not valid JSON"));
    EXPECT_TRUE(capture.Contains("parse error")) << "the parser's own reason is kept";
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRejected) {
    std::error_code ec;
    // The link leads from inside the assets folder to its parent, so "link/secret" reaches the
    // secret file without any "..". Checking the text of the path alone would miss it.
    fs::create_directory_symlink(root, assets / "link", ec);
    ASSERT_FALSE(ec) << ec.message();
    const std::string secretAbsolute = (root / "secret").string();
    // In "a/../../secret" the first ".." only cancels "a" and the second leaves the folder, so
    // looking at the start of the path is not enough either. The backslash form must be refused on
    // platforms where it is not a separator too.
    const char* cases[] = {
        "../secret", "LevelData2/../../secret", "a/../../secret", "link/secret", "..\\secret", "", "..",
    };
    for (const char* path : cases) {
        // A new capture for each path keeps the rejection logged for one case from satisfying the
        // check of the next.
        LogCapture capture;
        EXPECT_FALSE(Res().LoadJson(path).has_value()) << path;
        EXPECT_FALSE(Res().HasJson(path)) << path;
        EXPECT_TRUE(capture.Contains("rejected")) << path;
    }
    LogCapture capture;
    EXPECT_FALSE(Res().LoadJson(secretAbsolute).has_value());
    EXPECT_TRUE(capture.Contains("rejected"));
}

TEST_F(ResourcesTest, TemplatesAreBuiltWithEveryFieldSetBeforeAwake) {
    Res().RegisterTemplate("LevelObjects/Gate", [](Runtime& r) {
        GameObject* root = r.GetWorld().CreateGameObject("Gate");
        root->AddComponent<Gate>()->value = 7; // set after AddComponent: Awake must not have run
        GameObject* child = r.GetWorld().CreateGameObject("Panel");
        // False keeps the panel's local pose, so it sits at the gate's own origin wherever the
        // copy is placed.
        child->GetTransform().SetParent(&root->GetTransform(), false);
        child->AddComponent<Gate>()->value = 3;
        return root;
    });
    EXPECT_TRUE(Res().HasTemplate("LevelObjects/Gate"));
    GameObject* parent = rt.GetWorld().CreateGameObject("Road");
    parent->GetTransform().SetPosition({0, 0, 100});
    glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The given position is in world space even though a parent is passed: with the parent at z =
    // 100, Awake must see z = 3, not 103.
    GameObject* gate = Res().Instantiate("LevelObjects/Gate", {1, 2, 3}, turned, &parent->GetTransform());
    ASSERT_NE(gate, nullptr);
    Gate* g = gate->GetComponent<Gate>();
    EXPECT_EQ(g->valueSeenInAwake, 7);
    // The search starts with the object itself, so index 0 is the gate and index 1 its panel.
    EXPECT_EQ(gate->GetComponentsInChildren<Gate>()[1]->valueSeenInAwake, 3);
    EXPECT_NEAR(g->positionSeenInAwake.z, 3.0f, 1e-5f) << "Awake runs once the copy is placed";
    EXPECT_EQ(gate->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_NEAR(glm::dot(gate->GetTransform().Rotation(), turned), 1.0f, 1e-5f);

    // Without a pose, the factory's own pose is kept (local to the parent).
    GameObject* second = Res().Instantiate("LevelObjects/Gate", &parent->GetTransform());
    // The factory leaves the gate at local zero, so under a parent at z = 100 its world z is 100.
    EXPECT_NEAR(second->GetTransform().Position().z, 100.0f, 1e-5f);
}

// A copy made at a place in its parent is there when it wakes (so its colliders join the
// physics world where it stands), keeping the rest of the template's pose.
TEST_F(ResourcesTest, InstantiateAtPlacesTheCopyInItsParentBeforeAwake) {
    glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Res().RegisterTemplate("LevelObjects/TurnedGate", [turned](Runtime& r) {
        GameObject* root = r.GetWorld().CreateGameObject("Gate");
        root->GetTransform().SetLocalRotation(turned);
        root->AddComponent<Gate>();
        return root;
    });
    GameObject* parent = rt.GetWorld().CreateGameObject("Road");
    parent->GetTransform().SetPosition({0, 0, 100});
    // Here the position is local to the parent, unlike the one given to Instantiate with a pose:
    // 100 + 40 puts the copy at world z = 140.
    GameObject* gate = Res().InstantiateAt("LevelObjects/TurnedGate", {2, 0, 40}, parent->GetTransform());
    ASSERT_NE(gate, nullptr);
    EXPECT_NEAR(gate->GetComponent<Gate>()->positionSeenInAwake.z, 140.0f, 1e-4f);
    EXPECT_NEAR(gate->GetComponent<Gate>()->positionSeenInAwake.x, 2.0f, 1e-4f);
    EXPECT_EQ(gate->GetTransform().Parent(), &parent->GetTransform());
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped before comparing with 1.
    EXPECT_NEAR(std::abs(glm::dot(gate->GetTransform().LocalRotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(ResourcesTest, UnknownOrFailingTemplatesLogAndGiveNull) {
    Res().RegisterTemplate("Empty", [](Runtime&) -> GameObject* { return nullptr; });
    // The exception must not escape Instantiate; its text is expected in the log and the caller
    // gets null.
    Res().RegisterTemplate("Throws", [](Runtime&) -> GameObject* { throw std::runtime_error("bad mesh"); });
    LogCapture capture;
    EXPECT_EQ(Res().Instantiate("LevelObjects/Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("'LevelObjects/Nope' is not registered"));
    EXPECT_FALSE(Res().HasTemplate("LevelObjects/Nope"));
    EXPECT_EQ(Res().Instantiate("Empty"), nullptr);
    EXPECT_EQ(Res().Instantiate("Throws"), nullptr);
    EXPECT_TRUE(capture.Contains("bad mesh"));
    // The Awake suspension was released: a new component wakes at once again.
    Gate* after = rt.GetWorld().CreateGameObject("after")->AddComponent<Gate>();
    // 0 is the field's default as read by Awake inside AddComponent. A value of -1 would mean that
    // Awake was still being held back after the failed templates.
    EXPECT_EQ(after->valueSeenInAwake, 0);
}

TEST_F(ResourcesTest, TypedLoadersAreCachedPerTypeAndPath) {
    int reads = 0;
    // The counter tells a cached result from a fresh read, as it goes up only when the loader
    // really runs.
    Res().RegisterLoader<TextAsset>(".txt", [&reads](const fs::path& file, std::string_view) {
        ++reads;
        std::ifstream in(file);
        auto asset = std::make_shared<TextAsset>();
        std::getline(in, asset->text);
        return asset;
    });
    Write(assets / "Notes" / "hello.txt", "hi there");
    auto first = Res().Load<TextAsset>("Notes/hello");
    auto again = Res().Load<TextAsset>("Notes/hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "hi there");
    // Both handles point to the same asset, not to two equal copies.
    EXPECT_EQ(first, again);
    EXPECT_EQ(reads, 1);
    Res().ClearCache();
    // The old handles are still held here, yet the cleared cache has to call the loader again.
    EXPECT_NE(Res().Load<TextAsset>("Notes/hello"), nullptr);
    EXPECT_EQ(reads, 2);

    LogCapture capture;
    EXPECT_EQ(Res().Load<TextAsset>("Notes/missing"), nullptr);
    EXPECT_EQ(Res().Load<TextAsset>("../secret"), nullptr);
    // The same path is already cached as a TextAsset, but the cache and loaders go by type as
    // well, so asking for an int must not find that entry.
    EXPECT_EQ(Res().Load<int>("Notes/hello"), nullptr) << "no loader for int";
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);

    Write(assets / "Data.json", R"([1, 2, 3])");
    // The test registers no loader for JSON, so this one comes with the runtime.
    auto json = Res().Load<nlohmann::json>("Data");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->size(), 3u);
}

// A build keeps the assets it renders in a folder of its own, searched after the authored ones.
TEST_F(ResourcesTest, AFurtherFolderSuppliesWhatTheMainOneLacksAndStaysFenced) {
    const fs::path generated = root / "generated";
    Write(assets / "Both.json", R"({"from": "main"})");
    // The same name exists in both folders with different contents, which shows that the main
    // folder wins.
    Write(generated / "Both.json", R"({"from": "generated"})");
    Write(generated / "Sound" / "Only.json", R"({"from": "generated"})");
    std::error_code ec;
    // The further folder gets its own link out, since the fence has to hold for each folder
    // searched and not just for the first.
    fs::create_directory_symlink(root, generated / "link", ec);
    ASSERT_FALSE(ec) << ec.message();

    RuntimeOptions options;
    options.assetsFolder = assets;
    options.extraAssetsFolders = {generated};
    Runtime fresh(options);
    Resources& res = fresh.GetResources();
    EXPECT_EQ(res.AssetsDirectory(), assets) << "the main folder stays the first";
    EXPECT_EQ(res.AssetsDirectories().size(), 2u);
    struct Case {
        const char* path;
        const char* from; // null: not found
    };
    for (const Case c : {Case{"Both", "main"}, Case{"Sound/Only", "generated"}, Case{"Nowhere", nullptr},
                         Case{"link/secret", nullptr}, Case{"../secret", nullptr}}) {
        LogCapture capture;
        std::optional<nlohmann::json> json = res.LoadJson(c.path);
        if (c.from == nullptr) {
            EXPECT_FALSE(json.has_value()) << c.path;
            // One error for each failed load, even though two folders were searched.
            EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.path;
        } else {
            ASSERT_TRUE(json.has_value()) << c.path;
            EXPECT_EQ((*json)["from"], c.from) << c.path;
        }
    }
    // A missing resource is reported under the main folder, where an author would add it.
    std::optional<fs::path> missing = res.Resolve("Nowhere", ".json");
    // Resolve gives a path although no such file exists, so a value here does not mean that the
    // resource can be loaded.
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->parent_path(), assets);

    res.SetAssetsDirectory(assets);
    EXPECT_FALSE(res.HasJson("Sound/Only")) << "switching folders leaves only the one given";
}
